#pragma once
#include <QString>

namespace mf {

struct EditorGutter;

// How the gutter writes line numbers: from 0 ("Start at zero") or from the
// stored first number, padded with zeros to at least DigitCount digits
// ("Show leading zeros").
struct GutterNumberFormat
{
    bool zeroStart = false;
    int firstNumber = 1;  // the number of the first line when not starting at zero
    bool leadingZeros = false;
    int digitCount = 4;

    static GutterNumberFormat of(const EditorGutter &gutter);

    // Whether the numbers are the plain 1, 2, 3 ... that Scintilla writes itself.
    bool isPlain() const { return !zeroStart && firstNumber == 1 && !leadingZeros; }
    // The number shown for a line counted from 0.
    qint64 number(qint64 line) const;
    // The text for a line, of a document with lineCount lines.
    QString text(qint64 line, qint64 lineCount) const;
    // The widest text the gutter may have to show (nines, as many as the
    // longest text has digits), for the margin's width.
    QString widest(qint64 lineCount, int minimumDigits) const;
};

} // namespace mf
