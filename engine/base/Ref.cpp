/*
 * Implements the intrusive count: retain and release adjust it, the release that reaches zero
 * deletes the object, and autorelease hands the object to the AutoreleasePool singleton.
 */
#include "base/Ref.h"

#include <cassert>

#include "base/AutoreleasePool.h"

namespace cocos2d {

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain()
{
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release()
{
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace cocos2d
