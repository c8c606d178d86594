#pragma once
#include <QByteArrayView>
#include <QString>

namespace mf {

// Whether a part of a page can be tidied on its own as body content
// ("show-body-only"). tidy moves some things out of a body into the head it
// makes around the part, and with only the body given back they would be
// lost: a <style> anywhere; a comment, <script>, <noscript>, <meta>, <link>,
// <base> or <title> before the part's first content; and the page's own
// structure (<!DOCTYPE>, <html>, <head>, <body>).
class BodyFragment
{
public:
    // What in the part tidy would move away ("<style>", "the comment it
    // starts with"), or an empty text when the part is body content.
    static QString lostPart(QByteArrayView part);
};

} // namespace mf
