#pragma once

class QLabel;
class QMainWindow;

namespace mf {

class CodeEditor;
class CommandSet;
class Document;
class MessageList;

// The parts of the main window that its controllers work on. Each controller
// keeps the ones it needs, so none of them reaches into the window itself.
struct WindowParts
{
    QMainWindow &window;  // the parent of their questions; its title and status bar
    CodeEditor &editor;
    Document &document;
    MessageList &messages;
    QLabel &tidyStatus;   // status panel 2: what the last tidy run found
    CommandSet &commands;
};

} // namespace mf
