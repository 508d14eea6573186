/*
 * Keeps the engine-wide list of autoreleased objects and releases them as one batch.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace cocos2d {

AutoreleasePool* AutoreleasePool::getInstance()
{
    // Never destroyed: objects may still be autoreleased during static teardown.
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    _objects.push_back(object);
}

void AutoreleasePool::clear()
{
    std::vector<Ref*> draining;
    // Swapping out the list first lets a release in the loop autorelease new objects into the
    // fresh _objects.
    draining.swap(_objects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace cocos2d
