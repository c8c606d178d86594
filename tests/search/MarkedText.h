#pragma once
#include "search/MemoryTextBuffer.h"

#include <QByteArray>

namespace mft {

// Text with its selection written in: '^' marks the anchor and '|' the caret
// ("ab^cd|" selects "cd" with the caret at its end; "ab|cd" only places the
// caret).
inline void loadMarked(mf::MemoryTextBuffer &buffer, const QByteArray &marked)
{
    QByteArray text;
    qint64 anchor = -1;
    qint64 caret = 0;
    for (char c : marked) {
        if (c == '^')
            anchor = text.size();
        else if (c == '|')
            caret = text.size();
        else
            text += c;
    }
    buffer.setText(text);
    buffer.setSelection(anchor < 0 ? caret : anchor, caret);
}

inline QByteArray renderMarked(const mf::MemoryTextBuffer &buffer)
{
    const qint64 anchor = buffer.caret() == buffer.selectionStart() ? buffer.selectionEnd() : buffer.selectionStart();
    QByteArray out;
    const QByteArray &text = buffer.text();
    for (qint64 i = 0; i <= text.size(); ++i) {
        if (i == anchor && anchor != buffer.caret())
            out += '^';
        if (i == buffer.caret())
            out += '|';
        if (i < text.size())
            out += text.at(i);
    }
    return out;
}

} // namespace mft
