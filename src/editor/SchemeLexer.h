#pragma once
#include <Qsci/qscilexercustom.h>

namespace mf {

// A highlighter of the editor: one of the three languages, or HTML with its
// embedded style and script regions.
class SchemeLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Scheme { Html, Css, JavaScript, Multi };

    explicit SchemeLexer(Scheme scheme, QObject *parent = nullptr);

    Scheme scheme() const { return m_scheme; }
    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

private:
    Scheme m_scheme;
};

} // namespace mf
