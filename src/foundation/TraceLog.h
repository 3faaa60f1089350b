#pragma once
// The trace log: the texts a preview movie sends with its trace command,
// kept in two alternating buffers so that the log holds roughly the last
// 2049 to 4100 characters, and mirrored into the trace window while that
// window is loaded.
#include <QString>

namespace vantor {

// What the trace log needs of the trace window.
class TraceView {
public:
    virtual ~TraceView() = default;
    // Adds text at the end of the window's text.
    virtual void appendTraceText(const QString &text) = 0;
    // Replaces the window's whole text.
    virtual void TraceLog(const QString &text) = 0;
};

// The trace window installs itself when it loads and passes nullptr when it
// unloads; without one, lines are only kept.
void setTraceView(TraceView *view);

// Empties both buffers and makes the first one active (at start-up).
void InitTraceLog();

// Adds CR LF and the text to the active buffer. While that buffer holds
// fewer than 2049 characters the window gets the same CR LF and text;
// otherwise the window gets the buffer's whole text and the other buffer,
// emptied, becomes the active one.
void AppendTraceText(const QString &text);

// The previous buffer's text followed by the active buffer's.
QString GetTraceText();

} // namespace vantor
