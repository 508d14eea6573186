/*
 * Builds scene nodes whose content size is the window size, or a given size. Each creator passes
 * the object and its init result to autoreleaseIfInit.
 */
#include "2d/Scene.h"

#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/Director.h"

namespace cocos2d {

Scene::Scene()
{
    // With the anchor ignored for position, the scene is placed by its lower-left corner, while
    // the anchor itself stays at the centre.
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
}

Scene::~Scene() = default;

Scene* Scene::create()
{
    Scene* scene = new (std::nothrow) Scene();
    return autoreleaseIfInit(scene, scene && scene->init());
}

Scene* Scene::createWithSize(const Size& size)
{
    Scene* scene = new (std::nothrow) Scene();
    return autoreleaseIfInit(scene, scene && scene->initWithSize(size));
}

bool Scene::init()
{
    // The default size is read from the Director at init time.
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size)
{
    setContentSize(size);
    return true;
}

}  // namespace cocos2d
