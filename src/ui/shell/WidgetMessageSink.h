#pragma once
// Message boxes as Qt's message boxes: the buttons, icon and default button
// of the style, plain text always (texts may come from files), the
// program's name as the title when the caller gives none.
#include "platform/MessageSink.h"

namespace vantor {

class WidgetMessageSink : public MessageSink {
public:
    int show(const QString &text, int style, const QString &title) override;
};

} // namespace vantor
