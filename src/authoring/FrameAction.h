#pragma once
// Frame scripts into action tags: includes expanded, a class movie's body
// turned into prototype code, the "#initclip" block of frame 1 made the
// sprite's initialisation action, the rest a DoAction of the frame.
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>

namespace vantor {

class clsSWFAdmin;

// Compiles the script of frame (1-based) into target; script is expanded and
// cut in place. A script error shows one message naming the frame and leaves
// the frame without its actions; the movie goes on.
void MakeFrameAction(clsSWFAdmin &target, qint32 frame, QString &script);

// The frame scripts of a class symbol's shown layers, joined in the layer
// order of the "flgTopToBottom" setting: the class body.
QString ClassBodyText(const LayerCollection &layers);
// That body as frame 1 of the class movie (whose inClass is set).
void MakeClassAction(clsSWFAdmin &target, const LayerCollection &layers);

} // namespace vantor
