#pragma once

// Everything the game uses of the engine, in one include. Audio
// (SimpleAudioEngine.h) and HTTP (network/HttpClient.h) are included
// separately, where they are used.

// base
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Event.h"
#include "base/EventDispatcher.h"
#include "base/EventListener.h"
#include "base/EventListenerTouchOneByOne.h"
#include "base/EventTouch.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/Touch.h"
#include "base/Vector.h"
#include "base/__NotificationCenter.h"
#include "base/__String.h"
#include "base/ccLog.h"
#include "base/ccTypes.h"

// scene graph
#include "2d/Layer.h"
#include "2d/LayerColor.h"
#include "2d/Node.h"
#include "2d/Scene.h"

// sprites and labels
#include "2d/Label.h"
#include "2d/LabelTTF.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"

// menus
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItemImage.h"
#include "2d/MenuItemLabel.h"
#include "2d/MenuItemSprite.h"

// actions and frame animation
#include "2d/ActionManager.h"
#include "2d/Actions.h"
#include "2d/Animate.h"
#include "2d/Animation.h"
#include "2d/AnimationFrame.h"

// transitions
#include "2d/TransitionFadeTR.h"
#include "2d/TransitionScene.h"
#include "2d/TransitionSlideInT.h"

// platform
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/UserDefault.h"

// textures and fonts
#include "renderer/FontResolver.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
