#include "OverlayView.h"

#include <algorithm>
#include <type_traits>
#include <vector>
#include <utility>

#include "OverlayHost.h"
#include "cocos2d.h"

using namespace cocos2d;

namespace standin {

namespace {

const float kDesignW = 640.0f;
const float kDesignH = 1136.0f;
const int kOverlayZ = 10000;
// The panels are drawn in the game's own rounded font, not the thin serif of the footers.
const char* const kFont = "SentyMARUKO-Elementary";
// The room a panel's picture is scaled into, keeping its proportions.
const Size kPictureBox(300, 160);

// The director's notification node survives scene changes. Until the
// director offers one, overlays go on the running scene.
template <class D, class = void>
struct HasNotificationNode : std::false_type {};
template <class D>
struct HasNotificationNode<D, std::void_t<decltype(std::declval<D&>().getNotificationNode())>>
    : std::true_type {};

template <class D>
Node* notificationNode(D* director, std::true_type)
{
    Node* node = director->getNotificationNode();
    if (!node) {
        node = Node::create();
        director->setNotificationNode(node);
    }
    return node;
}

template <class D>
Node* notificationNode(D* director, std::false_type)
{
    return director->getRunningScene();
}

Node* overlayParent()
{
    Director* d = Director::getInstance();
    return notificationNode(d, HasNotificationNode<Director>{});
}

Label* makeLabel(const std::string& text, float size, float width)
{
    Label* l = Label::createWithSystemFont(text, kFont, size, Size(width, 0), TextHAlignment::CENTER);
    return l;
}

Label* makeText(const std::string& text, float width)
{
    Label* l = makeLabel(text, 30, width);
    l->setTextColor(Color4B(40, 40, 40, 255));
    return l;
}

MenuItem* makeButton(const OverlayButton& b, float w, float h)
{
    std::function<void()> pressed = b.action;
    if (!b.normalImage.empty()) {
        MenuItemImage* image = MenuItemImage::create(b.normalImage, b.pressedImage, [pressed](Ref*) {
            if (pressed) pressed();
        });
        Size size = image->getContentSize();
        if (size.width > 0 && size.height > 0) {
            image->setScaleX(w / size.width);
            image->setScaleY(h / size.height);
            return image;
        }
        // A missing picture falls back to a plain button with the label.
    }
    LayerColor* back = LayerColor::create(Color4B(70, 110, 160, 255), w, h);
    Label* label = makeLabel(b.label, 30, w);
    label->setPosition(Vec2(w / 2, h / 2));
    back->addChild(label);
    std::function<void()> action = b.action;
    MenuItemLabel* item = MenuItemLabel::create(back, [action](Ref*) {
        if (action) action();
    });
    return item;
}

}  // namespace

void* buildOverlayView(const Overlay& o, int order)
{
    const int z = kOverlayZ + order;
    Node* parent = overlayParent();
    if (!parent) return nullptr;

    Node* root = Node::create();
    root->setContentSize(Size(kDesignW, kDesignH));

    root->retain();  // the host may outlive the scene it is drawn on

    if (o.bottomStrip || o.passThrough) {
        std::string text = o.texts.empty() ? std::string() : o.texts[0];
        LayerColor* strip = LayerColor::create(Color4B(30, 30, 30, 210), 560, 70);
        strip->setPosition(Vec2(40, o.bottomStrip ? 140 : (kDesignH - 70) / 2));
        Label* label = makeLabel(text, 28, 540);
        label->setPosition(Vec2(280, 35));
        strip->addChild(label);
        root->addChild(strip);
        parent->addChild(root, z);
        return root;
    }

    // Anything else covers the game and takes its touches.
    LayerColor* shade = o.fullScreen ? LayerColor::create(Color4B(245, 245, 245, 255), kDesignW, kDesignH)
                                     : LayerColor::create(Color4B(0, 0, 0, 140), kDesignW, kDesignH);
    root->addChild(shade);
    EventListenerTouchOneByOne* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, shade);

    // Texts are stacked by their measured height: a long line wraps and
    // pushes the next text down instead of running into it.
    float panelW = o.fullScreen ? kDesignW : 540.0f;
    const float textGap = 24.0f, margin = 42.0f, rowSpace = 178.0f;
    std::vector<Node*> stacked;
    float textsH = 0;
    auto stack = [&](Node* n) {
        stacked.push_back(n);
        textsH += std::max(n->getBoundingBox().size.height, 36.0f) + textGap;
    };
    for (auto& t : o.texts) stack(makeText(t, panelW - 40));
    if (!o.picture.empty()) {
        // A picture that cannot be read logs its line and shows its name instead.
        Sprite* picture = Sprite::create(o.picture);
        const Size size = picture->getContentSize();
        if (size.width > 0 && size.height > 0) {
            picture->setScale(std::min(kPictureBox.width / size.width, kPictureBox.height / size.height));
            stack(picture);
        } else {
            stack(makeText(o.picture, panelW - 40));
        }
    }
    // A panel's bottom stays put and it grows upwards with its texts, so its
    // buttons are always in the same row, a little below the middle.
    const float panelBottom = 398.0f;
    float panelH = o.fullScreen ? kDesignH : std::min(kDesignH - panelBottom - 20, margin + textsH + rowSpace);
    float panelX = (kDesignW - panelW) / 2;
    float panelY = o.fullScreen ? 0.0f : panelBottom;
    if (!o.fullScreen) {
        LayerColor* panel = LayerColor::create(Color4B(250, 250, 250, 255), panelW, panelH);
        panel->setPosition(Vec2(panelX, panelY));
        root->addChild(panel);
    }

    float top = panelY + panelH - margin;
    for (Node* n : stacked) {
        float lh = std::max(n->getBoundingBox().size.height, 36.0f);
        n->setPosition(Vec2(kDesignW / 2, top - lh / 2));
        root->addChild(n);
        top -= lh + textGap;
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    float rowW = 160.0f, rowH = 70.0f, gap = 20.0f;
    int laidOut = 0;
    int inRow = 0;
    for (auto& b : o.buttons)
        if (b.width <= 0) ++inRow;
    float rowX = kDesignW / 2 - (inRow * rowW + (inRow - 1) * gap) / 2;
    for (auto& b : o.buttons) {
        MenuItem* item;
        if (b.width > 0) {
            item = makeButton(b, b.width, b.height);
            item->setPosition(Vec2(b.x + b.width / 2, b.y + b.height / 2));
        } else {
            item = makeButton(b, rowW, rowH);
            item->setPosition(Vec2(rowX + laidOut * (rowW + gap) + rowW / 2, panelY + 30 + rowH / 2));
            ++laidOut;
        }
        menu->addChild(item);
    }
    root->addChild(menu);
    parent->addChild(root, z);
    return root;
}

void keepOverlayViewAttached(void* view)
{
    Node* node = static_cast<Node*>(view);
    Node* parent = overlayParent();
    if (!node || !parent || node->getParent() == parent) return;
    int z = node->getLocalZOrder();
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
}

void scheduleOverlayTick(void (*tick)())
{
    static int token;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler || scheduler->isScheduled("standin-overlays", &token)) return;
    scheduler->schedule([tick](float) { tick(); }, &token, 0.0f, false, "standin-overlays");
}

void destroyOverlayView(void* view)
{
    Node* node = static_cast<Node*>(view);
    if (!node) return;
    if (node->getParent()) node->removeFromParentAndCleanup(true);
    node->release();
}

}  // namespace standin
