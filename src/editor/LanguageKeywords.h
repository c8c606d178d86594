#pragma once

namespace mf::keywords {

// Word lists of the tokenizers, each ending with nullptr.
extern const char *const htmlTags[];           // known element names
extern const char *const cssProperties[];      // known property names
extern const char *const cssColourNames[];     // named colours
extern const char *const jsReservedWords[];    // keywords and literals of the language
extern const char *const jsNonReservedWords[]; // built-in objects, globals and common members
extern const char *const jsEvents[];           // event handler names

} // namespace mf::keywords
