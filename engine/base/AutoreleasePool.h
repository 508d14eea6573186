#pragma once

#include <cstddef>
#include <vector>

namespace cocos2d {

class Ref;

// The one pool of the engine: objects handed to it are released together when
// the director drains it at the end of a frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while draining
    // wait for the next drain.
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace cocos2d
