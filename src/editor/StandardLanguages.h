#pragma once
#include "editor/Language.h"

namespace mf {

// Element indexes of the three languages, in element order (sorted by name).
namespace HtmlElement {
enum : int { Comment, EscapeAmpersand, Identifier, ReservedWord, Space, Symbol, Text, UnknownWord, Value, Count };
}
namespace CssElement {
enum : int {
    ColorValue, Comment, Number, Property, ReservedWord, Space, String, Symbol, Text, UndefinedProperty, Value, Count
};
}
namespace JsElement {
enum : int { Comment, Event, Identifier, NonReservedKeyword, Number, ReservedWord, Space, String, Symbol, Count };
}

// The languages with their names and the initial colours and styles.
Language *createHtmlLanguage(QObject *parent = nullptr);       // "HTML"
Language *createCssLanguage(QObject *parent = nullptr);        // "Cascading Style Sheet"
Language *createJavaScriptLanguage(QObject *parent = nullptr); // "JavaScript"

} // namespace mf
