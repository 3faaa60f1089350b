#include "platform/MessageSink.h"

#include <cstdio>

namespace vantor {

int defaultAnswer(int style)
{
    const int buttons = style & 7;
    const int def = (style & 0x300) >> 8; // 0, 1 or 2
    static const int table[6][3] = {
        {Msg::OK, Msg::OK, Msg::OK},
        {Msg::OK, Msg::Cancel, Msg::Cancel},
        {Msg::Abort, Msg::Retry, Msg::Ignore},
        {Msg::Yes, Msg::No, Msg::Cancel},
        {Msg::Yes, Msg::No, Msg::No},
        {Msg::Retry, Msg::Cancel, Msg::Cancel},
    };
    return buttons < 6 ? table[buttons][def] : Msg::OK;
}

namespace {
class StderrSink : public MessageSink {
public:
    int show(const QString &text, int style, const QString &title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return defaultAnswer(style);
    }
};

std::shared_ptr<MessageSink> &current()
{
    static std::shared_ptr<MessageSink> sink = std::make_shared<StderrSink>();
    return sink;
}
} // namespace

MessageSink &messageSink() { return *current(); }

std::shared_ptr<MessageSink> setMessageSink(std::shared_ptr<MessageSink> sink)
{
    auto old = current();
    current() = sink ? std::move(sink) : std::make_shared<StderrSink>();
    return old;
}

int MsgBox(const QString &text, int style, const QString &title)
{
    return messageSink().show(text, style, title.isEmpty() ? QStringLiteral("Vantor") : title);
}

int RecordingMessageSink::show(const QString &text, int style, const QString &title)
{
    entries.push_back({text, style, title});
    if (!answers.empty()) {
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    return defaultAnswer(style);
}

} // namespace vantor
