#pragma once
// The start of the movies the writer's whole-movie tests make: three frames
// on a brown ground, and the two-frame sprite they place, which stops on its
// second frame (the fake scripts compile "stop").
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagDoAction.h"

#include <memory>

namespace vantor::swftest {

inline std::unique_ptr<clsSWFAdmin> threeFrameMovie(int ver, bool compress, int width, int height)
{
    auto movie = std::make_unique<clsSWFAdmin>();
    movie->Ver = ver;
    movie->SetDimension(0, width, 0, height, 0);
    movie->InitSWF();
    movie->setFrameCount(3);
    movie->BackGroundColor = 0x996633;
    movie->blCompress = compress;
    return movie;
}

// The sprite's timeline, sharing the movie's definitions; not yet defined.
inline std::shared_ptr<clsSWFAdmin> stoppingSpriteTimeline(const clsSWFAdmin &movie)
{
    auto inner = std::make_shared<clsSWFAdmin>();
    inner->Ver = movie.Ver;
    inner->setColDefineObj(movie.colDefineObj());
    inner->setFrameCount(2);
    bool ok = false;
    std::shared_ptr<clsSWFTagDoAction> stop;
    inner->GetNewDoAction("stop", ok, stop);
    inner->AddTag(2, stop, false);
    return inner;
}

// Defines the sprite of the timeline in frame 1 of the movie; its id.
inline int defineSprite(clsSWFAdmin &movie, const std::shared_ptr<clsSWFAdmin> &inner)
{
    auto sprite = std::make_shared<clsSWFTagDefineSprite>();
    sprite->inSWF = inner;
    movie.DefineID = inner->DefineID;
    const int spriteId = movie.AddDefineObj(sprite);
    movie.AddTag(1, sprite, true);
    return spriteId;
}

} // namespace vantor::swftest
