#include "foundation/TraceLog.h"

#include "foundation/StringBuffer.h"

namespace vantor {

namespace {
constexpr qint32 kSwitchLength = 2049;

struct TraceState {
    StringBuffer buffers[2];
    int index = 0; // the buffer that receives new text
    TraceView *view = nullptr;
};

TraceState &state()
{
    static TraceState s;
    return s;
}
} // namespace

void setTraceView(TraceView *view)
{
    state().view = view;
}

void InitTraceLog()
{
    TraceState &s = state();
    for (StringBuffer &b : s.buffers)
        b.Init(128);
    s.index = 0;
}

void AppendTraceText(const QString &text)
{
    TraceState &s = state();
    StringBuffer &active = s.buffers[s.index];
    const QString line = QStringLiteral("\r\n") + text;
    active.Append(line);
    if (active.length() < kSwitchLength) {
        if (s.view)
            s.view->appendTraceText(line);
        return;
    }
    if (s.view)
        s.view->TraceLog(active.Text());
    s.index = 1 - s.index;
    s.buffers[s.index].Init(128);
}

QString GetTraceText()
{
    const TraceState &s = state();
    return s.buffers[1 - s.index].Text() + s.buffers[s.index].Text();
}

} // namespace vantor
