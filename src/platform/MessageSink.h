#pragma once
// Message boxes behind an interface: code below the windows asks the sink,
// the program installs one that shows boxes, tests install a recorder.
#include <QString>
#include <memory>
#include <vector>

namespace vantor {

// Button sets, icons and answers, with the values of the forms runtime.
namespace Msg {
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
} // namespace Msg

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows text with a style (buttons + icon + default button) and a title;
    // returns the answer.
    virtual int show(const QString &text, int style, const QString &title) = 0;
};

// The sink in force. Without one installed, messages go to standard error
// and the default button answers.
MessageSink &messageSink();
// Installs a sink; returns the previous one.
std::shared_ptr<MessageSink> setMessageSink(std::shared_ptr<MessageSink> sink);

// Shorthand: MsgBox(text, style, title) through the sink in force.
int MsgBox(const QString &text, int style = Msg::OKOnly, const QString &title = QString());

// A sink that records every message and answers from a queue (then the
// default button): for tests and headless runs.
class RecordingMessageSink : public MessageSink {
public:
    struct Entry {
        QString text;
        int style;
        QString title;
    };
    int show(const QString &text, int style, const QString &title) override;
    std::vector<Entry> entries;
    std::vector<int> answers; // consumed front first
};

// The answer of the default button of a style.
int defaultAnswer(int style);

} // namespace vantor
