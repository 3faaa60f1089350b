#pragma once
// What the project benchmarks run in: the core application, made once, and
// a message sink that gives every box its default answer unseen.
#include "platform/MessageSink.h"

#include <QCoreApplication>

#include <memory>

namespace vantor::bench {

class QuietSink : public MessageSink {
public:
    int show(const QString &, int style, const QString &) override { return defaultAnswer(style); }
};

inline void startProjectApplication()
{
    static int argc = 1;
    static char name[] = "bench_project";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    setMessageSink(std::make_shared<QuietSink>());
}

} // namespace vantor::bench
