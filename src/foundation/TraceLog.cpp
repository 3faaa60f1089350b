#include "foundation/TraceLog.h"

namespace vantor {

namespace {
constexpr qsizetype kSwitchLength = 2049;

struct TraceState {
    QString buffers[2];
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
    for (QString &b : s.buffers) {
        b.clear();
        b.reserve(128);
    }
    s.index = 0;
}

void AppendTraceText(const QString &text)
{
    TraceState &s = state();
    QString &active = s.buffers[s.index];
    const QString line = QStringLiteral("\r\n") + text;
    active += line;
    if (active.size() < kSwitchLength) {
        if (s.view)
            s.view->appendTraceText(line);
        return;
    }
    if (s.view)
        s.view->TraceLog(active);
    s.index = 1 - s.index;
    s.buffers[s.index].clear();
    s.buffers[s.index].reserve(128);
}

QString GetTraceText()
{
    const TraceState &s = state();
    return s.buffers[1 - s.index] + s.buffers[s.index];
}

} // namespace vantor
