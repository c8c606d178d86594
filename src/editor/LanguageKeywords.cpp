/*
 * Supplies the fixed vocabulary for highlighting HTML, CSS and JavaScript as plain arrays of
 * string literals, with no code that runs. The lists have the shape KeywordTable::add() takes: it
 * is handed a list and one number, and find() later returns that number for a word of the list,
 * unless the word was already there with another. The lists carry no numbers themselves, so what a
 * word counts as depends on the array it stands in. The header must stay included: its extern
 * declarations give these arrays external linkage, which const objects at namespace scope
 * otherwise lack.
 */
#include "editor/LanguageKeywords.h"

namespace mf::keywords {

// The closing nullptr is the one end mark other source files can see, since the header declares
// the arrays without a size; new words go before it. Each word needs its comma: adjacent literals
// are joined, so losing the one after "basefont" would yield "basefontbdi" and drop both words
// without an error. Words stay in lower case because a case-insensitive table folds just the text
// being looked up: "DIV" becomes "div" and is then compared byte for byte. "!doctype" includes its
// "!", so the text passed to find() has to include it too.
const char *const htmlTags[] = {
    "a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "audio", "b", "base", "basefont",
    "bdi", "bdo", "big", "blink", "blockquote", "body", "br", "button", "canvas", "caption", "center", "cite",
    "code", "col", "colgroup", "data", "datalist", "dd", "del", "details", "dfn", "dialog", "dir", "div", "dl",
    "dt", "em", "embed", "fieldset", "figcaption", "figure", "font", "footer", "form", "frame", "frameset", "h1",
    "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "i", "iframe", "img", "input", "ins",
    "isindex", "kbd", "keygen", "label", "legend", "li", "link", "listing", "main", "map", "mark", "marquee",
    "math", "menu", "menuitem", "meta", "meter", "nav", "nobr", "noembed", "noframes", "noscript", "object", "ol",
    "optgroup", "option", "output", "p", "param", "picture", "plaintext", "pre", "progress", "q", "rb", "rp", "rt",
    "rtc", "ruby", "s", "samp", "script", "search", "section", "select", "slot", "small", "source", "span",
    "strike", "strong", "style", "sub", "summary", "sup", "svg", "table", "tbody", "td", "template", "textarea",
    "tfoot", "th", "thead", "time", "title", "tr", "track", "tt", "u", "ul", "var", "video", "wbr", "xmp",
    // declarations
    "!doctype",
    nullptr};

// A property is one entry, hyphens included, and a match needs the same length as well as the same
// bytes: "border" and "border-top" are found, while "border-t" with length 8 gives -1. That is why
// shorthands and their longhands are listed separately. Vendor-prefixed names and custom
// properties starting with "--" have no entry here. A word above KeywordTable::MaxLength, 40
// bytes, could not be found, because find() rejects the length before hashing;
// "border-bottom-right-radius" takes 26.
const char *const cssProperties[] = {
    "accent-color", "align-content", "align-items", "align-self", "all", "animation", "animation-delay",
    "animation-direction", "animation-duration", "animation-fill-mode", "animation-iteration-count",
    "animation-name", "animation-play-state", "animation-timing-function", "appearance", "aspect-ratio",
    "backdrop-filter", "backface-visibility", "background", "background-attachment", "background-blend-mode",
    "background-clip", "background-color", "background-image", "background-origin", "background-position",
    "background-position-x", "background-position-y", "background-repeat", "background-size", "block-size",
    "border", "border-block", "border-block-color", "border-block-end", "border-block-start", "border-block-style",
    "border-block-width", "border-bottom", "border-bottom-color", "border-bottom-left-radius",
    "border-bottom-right-radius", "border-bottom-style", "border-bottom-width", "border-collapse", "border-color",
    "border-image", "border-image-outset", "border-image-repeat", "border-image-slice", "border-image-source",
    "border-image-width", "border-inline", "border-inline-color", "border-inline-end", "border-inline-start",
    "border-inline-style", "border-inline-width", "border-left", "border-left-color", "border-left-style",
    "border-left-width", "border-radius", "border-right", "border-right-color", "border-right-style",
    "border-right-width", "border-spacing", "border-style", "border-top", "border-top-color",
    "border-top-left-radius", "border-top-right-radius", "border-top-style", "border-top-width", "border-width",
    "bottom", "box-decoration-break", "box-shadow", "box-sizing", "break-after", "break-before", "break-inside",
    "caption-side", "caret-color", "clear", "clip", "clip-path", "color", "color-scheme", "column-count",
    "column-fill", "column-gap", "column-rule", "column-rule-color", "column-rule-style", "column-rule-width",
    "column-span", "column-width", "columns", "contain", "container", "container-name", "container-type", "content",
    "content-visibility", "counter-increment", "counter-reset", "counter-set", "cursor", "direction", "display",
    "empty-cells", "filter", "flex", "flex-basis", "flex-direction", "flex-flow", "flex-grow", "flex-shrink",
    "flex-wrap", "float", "font", "font-display", "font-family", "font-feature-settings", "font-kerning",
    "font-size", "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-variant-caps",
    "font-variant-numeric", "font-weight", "gap", "grid", "grid-area", "grid-auto-columns", "grid-auto-flow",
    "grid-auto-rows", "grid-column", "grid-column-end", "grid-column-gap", "grid-column-start", "grid-gap",
    "grid-row", "grid-row-end", "grid-row-gap", "grid-row-start", "grid-template", "grid-template-areas",
    "grid-template-columns", "grid-template-rows", "hanging-punctuation", "height", "hyphens", "image-rendering",
    "inline-size", "inset", "inset-block", "inset-inline", "isolation", "justify-content", "justify-items",
    "justify-self", "left", "letter-spacing", "line-break", "line-height", "list-style", "list-style-image",
    "list-style-position", "list-style-type", "margin", "margin-block", "margin-block-end", "margin-block-start",
    "margin-bottom", "margin-inline", "margin-inline-end", "margin-inline-start", "margin-left", "margin-right",
    "margin-top", "marker", "mask", "mask-image", "max-block-size", "max-height", "max-inline-size", "max-width",
    "min-block-size", "min-height", "min-inline-size", "min-width", "mix-blend-mode", "object-fit",
    "object-position", "opacity", "order", "orphans", "outline", "outline-color", "outline-offset",
    "outline-style", "outline-width", "overflow", "overflow-anchor", "overflow-wrap", "overflow-x", "overflow-y",
    "overscroll-behavior", "padding", "padding-block", "padding-block-end", "padding-block-start",
    "padding-bottom", "padding-inline", "padding-inline-end", "padding-inline-start", "padding-left",
    "padding-right", "padding-top", "page-break-after", "page-break-before", "page-break-inside", "perspective",
    "perspective-origin", "place-content", "place-items", "place-self", "pointer-events", "position", "quotes",
    "resize", "right", "rotate", "row-gap", "scale", "scroll-behavior", "scroll-margin", "scroll-padding",
    "scroll-snap-align", "scroll-snap-type", "scrollbar-color", "scrollbar-width", "shape-outside", "speak",
    "src", "tab-size", "table-layout", "text-align", "text-align-last", "text-decoration", "text-decoration-color",
    "text-decoration-line", "text-decoration-style", "text-decoration-thickness", "text-emphasis", "text-indent",
    "text-justify", "text-orientation", "text-overflow", "text-rendering", "text-shadow", "text-transform",
    "text-underline-offset", "text-underline-position", "top", "touch-action", "transform", "transform-origin",
    "transform-style", "transition", "transition-delay", "transition-duration", "transition-property",
    "transition-timing-function", "translate", "unicode-bidi", "unicode-range", "user-select", "vertical-align",
    "visibility", "white-space", "widows", "width", "will-change", "word-break", "word-spacing", "word-wrap",
    "writing-mode", "z-index", "zoom",
    nullptr};

// Grey shades appear in both spellings, such as "dimgray" and "dimgrey", because a lookup matches
// exact words and knows no synonyms. Besides true colour names the list has the keywords
// "transparent" and "currentcolor", and functions without their parenthesis: "rgb" with length 3
// matches, "rgb(" with length 4 does not. Hexadecimal colours can't be listed and have to be
// recognised by other means. Order has no effect on lookup, which goes by hash, so "currentcolor"
// can stand after "yellowgreen".
const char *const cssColourNames[] = {
    "aliceblue", "antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "black", "blanchedalmond",
    "blue", "blueviolet", "brown", "burlywood", "cadetblue", "chartreuse", "chocolate", "coral", "cornflowerblue",
    "cornsilk", "crimson", "cyan", "darkblue", "darkcyan", "darkgoldenrod", "darkgray", "darkgreen", "darkgrey",
    "darkkhaki", "darkmagenta", "darkolivegreen", "darkorange", "darkorchid", "darkred", "darksalmon",
    "darkseagreen", "darkslateblue", "darkslategray", "darkslategrey", "darkturquoise", "darkviolet", "deeppink",
    "deepskyblue", "dimgray", "dimgrey", "dodgerblue", "firebrick", "floralwhite", "forestgreen", "fuchsia",
    "gainsboro", "ghostwhite", "gold", "goldenrod", "gray", "green", "greenyellow", "grey", "honeydew", "hotpink",
    "indianred", "indigo", "ivory", "khaki", "lavender", "lavenderblush", "lawngreen", "lemonchiffon", "lightblue",
    "lightcoral", "lightcyan", "lightgoldenrodyellow", "lightgray", "lightgreen", "lightgrey", "lightpink",
    "lightsalmon", "lightseagreen", "lightskyblue", "lightslategray", "lightslategrey", "lightsteelblue",
    "lightyellow", "lime", "limegreen", "linen", "magenta", "maroon", "mediumaquamarine", "mediumblue",
    "mediumorchid", "mediumpurple", "mediumseagreen", "mediumslateblue", "mediumspringgreen", "mediumturquoise",
    "mediumvioletred", "midnightblue", "mintcream", "mistyrose", "moccasin", "navajowhite", "navy", "oldlace",
    "olive", "olivedrab", "orange", "orangered", "orchid", "palegoldenrod", "palegreen", "paleturquoise",
    "palevioletred", "papayawhip", "peachpuff", "peru", "pink", "plum", "powderblue", "purple", "rebeccapurple",
    "red", "rosybrown", "royalblue", "saddlebrown", "salmon", "sandybrown", "seagreen", "seashell", "sienna",
    "silver", "skyblue", "slateblue", "slategray", "slategrey", "snow", "springgreen", "steelblue", "tan", "teal",
    "thistle", "tomato", "transparent", "turquoise", "violet", "wheat", "white", "whitesmoke", "yellow",
    "yellowgreen", "currentcolor",
    // colour functions
    "rgb", "rgba", "hsl", "hsla", "hwb", "lab", "lch", "oklab", "oklch", "color-mix",
    nullptr};

// The list is wider than the language's strictly reserved words: "async" and "of" are legal
// identifiers, and "let", "static" or "interface" are reserved just in strict mode. A table lookup
// sees the word alone and not its place in the code, so a variable named "of" gets the same value
// as the "of" in a for loop. The literals "true", "false" and "null" belong here, while
// "undefined", "NaN" and "Infinity" are ordinary globals and stand in the next list.
const char *const jsReservedWords[] = {
    "async", "await", "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete", "do",
    "else", "enum", "export", "extends", "false", "finally", "for", "function", "if", "implements", "import", "in",
    "instanceof", "interface", "let", "new", "null", "of", "package", "private", "protected", "public", "return",
    "static", "super", "switch", "this", "throw", "true", "try", "typeof", "var", "void", "while", "with", "yield",
    nullptr};

// Letter case carries meaning here: "Function" is the built-in object, and "function" is in the
// reserved list. A case-sensitive table keeps the two apart; in a case-insensitive one they would
// be the same word, and whichever list was added first would decide its value. "Set" and "set" are
// both present for the same reason, the object and the accessor keyword. Members such as "length"
// match by name alone, whatever object they are used on.
const char *const jsNonReservedWords[] = {
    "Array", "ArrayBuffer", "BigInt", "Boolean", "Date", "Error", "EvalError", "Function", "Infinity", "Intl",
    "JSON", "Map", "Math", "NaN", "Number", "Object", "Promise", "Proxy", "RangeError", "ReferenceError", "Reflect",
    "RegExp", "Set", "String", "Symbol", "SyntaxError", "TypeError", "URIError", "WeakMap", "WeakSet", "alert",
    "arguments", "clearInterval", "clearTimeout", "confirm", "console", "constructor", "decodeURI",
    "decodeURIComponent", "document", "encodeURI", "encodeURIComponent", "escape", "eval", "event", "fetch",
    "get", "globalThis", "history", "isFinite", "isNaN", "length", "localStorage", "location", "navigator",
    "parseFloat", "parseInt", "prompt", "prototype", "screen", "self", "sessionStorage", "set", "setInterval",
    "setTimeout", "undefined", "unescape", "window",
    nullptr};

// Names include the "on" prefix, as in HTML attributes and handler properties, so "onclick" is
// found but the bare event name "click" is not. They are all in lower case: a case-sensitive table
// would return -1 for "onClick", while a case-insensitive one folds it to "onclick" first. A name
// repeated within the list would do no harm, since the table keeps the first value and the whole
// list shares one.
const char *const jsEvents[] = {
    "onabort", "onafterprint", "onanimationend", "onbeforeprint", "onbeforeunload", "onblur", "oncanplay",
    "onchange", "onclick", "oncontextmenu", "oncopy", "oncut", "ondblclick", "ondrag", "ondragend", "ondragenter",
    "ondragleave", "ondragover", "ondragstart", "ondrop", "onended", "onerror", "onfocus", "onfocusin",
    "onfocusout", "onhashchange", "oninput", "oninvalid", "onkeydown", "onkeypress", "onkeyup", "onload",
    "onloadeddata", "onmessage", "onmousedown", "onmouseenter", "onmouseleave", "onmousemove", "onmouseout",
    "onmouseover", "onmouseup", "onoffline", "ononline", "onpaste", "onpause", "onplay", "onpointerdown",
    "onpointermove", "onpointerup", "onpopstate", "onreset", "onresize", "onscroll", "onsearch", "onselect",
    "onstorage", "onsubmit", "ontouchend", "ontouchmove", "ontouchstart", "ontransitionend", "onunload",
    "onwheel",
    nullptr};

} // namespace mf::keywords
