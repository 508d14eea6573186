/*
 * Declares Ref, the intrusive reference-counted base, together with member-function pointer types
 * for callbacks and the macros that build them. The selector macros static_cast a derived class's
 * member pointer to the Ref-based type so it can be stored uniformly. The CC_CALLBACK macros bind
 * a method and target with std::bind, leaving zero, one or two placeholders for call-time
 * arguments, followed by any extra bound arguments. The CC_SAFE macros skip null pointers, and the
 * namespace macros open, close or import cocos2d.
 */
#pragma once

#include <functional>

namespace cocos2d {

class Node;
class Ref;

// Reference-counted base of every engine object. A new object starts with a
// count of 1; `autorelease` hands that reference to the current pool, which is
// drained once per frame after drawing.
class Ref {
public:
    // Virtual so that the delete in release runs the most-derived destructor.
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    // Protected, so only subclasses can create a Ref.
    Ref();

private:
    unsigned int _referenceCount = 1;
};

// Member-function callback forms.
typedef void (Ref::*SEL_CallFunc)();
typedef void (Ref::*SEL_CallFuncN)(Node*);
typedef void (Ref::*SEL_CallFuncND)(Node*, void*);
typedef void (Ref::*SEL_CallFuncO)(Ref*);
typedef void (Ref::*SEL_MenuHandler)(Ref*);
typedef void (Ref::*SEL_SCHEDULE)(float);

}  // namespace cocos2d

#define callfunc_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<cocos2d::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<cocos2d::SEL_MenuHandler>(&_SELECTOR)
#define schedule_selector(_SELECTOR) static_cast<cocos2d::SEL_SCHEDULE>(&_SELECTOR)
#define CC_SCHEDULE_SELECTOR(_SELECTOR) schedule_selector(_SELECTOR)
#define CC_CALLBACK_0(__selector__, __target__, ...) std::bind(&__selector__, __target__, ##__VA_ARGS__)
#define CC_CALLBACK_1(__selector__, __target__, ...) \
    std::bind(&__selector__, __target__, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(__selector__, __target__, ...) \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
// The do-while(0) wrapper makes each macro one statement, safe after an unbraced if.
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
// Deleting a null pointer does nothing, so this macro needs no check.
#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d
