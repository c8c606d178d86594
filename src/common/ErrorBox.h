#pragma once
#include <QString>
#include <exception>

class QWidget;

namespace mf {

// The application's standard error box: the failure's own text and an OK button.
class ErrorBox
{
public:
    static void show(QWidget *parent, const QString &text);
    static void show(QWidget *parent, const std::exception &failure);

    // Runs fn; a failure it throws is shown in the error box. Returns false on failure.
    template<typename Fn>
    static bool guard(QWidget *parent, Fn &&fn)
    {
        try {
            fn();
            return true;
        } catch (const std::exception &e) {
            show(parent, e);
            return false;
        }
    }
};

} // namespace mf
