/*
 * Produces HTML, CSS and JavaScript text of a requested size for benchmarks, entirely in memory.
 * Each of the three public functions passes its own fixed sample to one shared helper, which
 * appends whole copies until the size is reached. The same size therefore gives the same bytes
 * every time.
 */
#include "DocumentSamples.h"

namespace mfbench {

namespace {

// Style and script blocks, a comment over two lines, an entity and both kinds of quotes make a
// highlighter change state many times within one copy.
const char htmlPiece[] =
    "<div class=\"article\" id=\"a1\">\r\n"
    "  <h2>Chapter title &amp; subtitle</h2>\r\n"
    "  <p>Some ordinary paragraph text with <a href=\"page.htm#top\" title='link'>a link</a>, "
    "<b>bold words</b> and an entity &copy; in it.</p>\r\n"
    "  <!-- a comment that\r\n"
    "       spans two lines -->\r\n"
    "  <img src=\"images/photo.jpg\" alt=\"A photo\" width=\"320\" height=\"200\">\r\n"
    "  <style type=\"text/css\">\r\n"
    "    .article h2 { color: #336699; margin: 0 0 1em 0; font-weight: bold; }\r\n"
    "  </style>\r\n"
    "  <script type=\"text/javascript\">\r\n"
    "    document.getElementById('a1').onclick = function (e) { return count + 1; };\r\n"
    "  </script>\r\n"
    "  <table border=\"0\"><tr><td>Cell one</td><td>Cell two</td></tr></table>\r\n"
    "</div>\r\n";

const char cssPiece[] =
    "/* Layout of the page\r\n"
    "   and its parts */\r\n"
    "body, html { margin: 0; padding: 0; font-family: \"Segoe UI\", Arial, sans-serif; }\r\n"
    "#header .nav a:hover {\r\n"
    "  color: #ff8800;\r\n"
    "  background: url(images/bar.png) no-repeat 0 100%;\r\n"
    "  border-bottom: 1px solid rgb(12, 34, 56) !important;\r\n"
    "  -webkit-transition: color 0.25s ease-in;\r\n"
    "}\r\n"
    "@media screen and (max-width: 600px) {\r\n"
    "  .sidebar { display: none; width: 12.5em; }\r\n"
    "}\r\n";

// The regular expression and the template string are here because a highlighter must tell them
// from a division and an ordinary string.
const char jsPiece[] =
    "/* Counts the clicks\r\n"
    "   on the page */\r\n"
    "var counter = 0, limit = 0x40;\r\n"
    "function handleClick(event) {\r\n"
    "  if (event.target && counter < limit) { counter += 1; }\r\n"
    "  const label = `Clicked ${counter} times`;\r\n"
    "  document.getElementById(\"status\").textContent = label; // show it\r\n"
    "  return /^[a-z]+$/i.test(event.target.id) ? 'word' : \"other\";\r\n"
    "}\r\n"
    "window.onload = function () { document.body.onclick = handleClick; };\r\n";

// Rounds up to whole copies: a piece of 400 bytes and a size of 1,000 give three copies, 1,200
// bytes. Size 0 gives an empty result. The piece must not be empty, or the loop would not end.
QByteArray repeat(const char *piece, qsizetype size)
{
    const QByteArray unit(piece);
    QByteArray out;
    // The result exceeds size by less than one piece, so this reservation is enough and appending
    // never has to move the text.
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    return out;
}

} // namespace

QByteArray htmlDocument(qsizetype size) { return repeat(htmlPiece, size); }
QByteArray cssDocument(qsizetype size) { return repeat(cssPiece, size); }
QByteArray javaScriptDocument(qsizetype size) { return repeat(jsPiece, size); }

} // namespace mfbench
