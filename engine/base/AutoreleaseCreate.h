#pragma once

namespace cocos2d {

// The end of every `create` factory: a freshly made object that initialised
// goes to the autorelease pool, one that failed (or was never allocated) is
// freed so the caller just sees null. Call it as
//     T* obj = new (std::nothrow) T();
//     return autoreleaseIfInit(obj, obj && obj->init(...));
template <typename T>
T* autoreleaseIfInit(T* object, bool initialised)
{
    if (object && initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace cocos2d
