/*
 * Builds the looks sheet: two priced packages and then a free random button. Each package is a
 * picture with a button 170 below it, the package name above the button and the price on it. Tags
 * 1 and 2 cost 90 and 100 coins, tag 3 is free, and Result follows.
 */
#include "screens/SetLooks.h"

#include "screens/Result.h"

USING_NS_CC;

SetLooks::~SetLooks() = default;

bool SetLooks::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    const Vec2 paper = addPaper()->getPosition();
    const Vec2 prompt = addPrompt("请选择长像", Vec2(visibleSize.width / 2, paper.y + 380))->getPosition();

    struct Package {
        const char* picture;
        Vec2 picturePosition;
        int pictureZ;
        const char* name;
        const char* price;
    };
    // The second picture sits 5 lower and one z above the first.
    const Package packages[] = {
        {"meinan.png", Vec2(paper.x - 150, prompt.y - 250), 3, "美男套餐", "90币"},
        {"dujiaoshou.png", Vec2(paper.x + 150, prompt.y - 255), 4, "嘟教授套餐", "100币"},
    };
    Vector<MenuItem*> buttons;
    for (int i = 0; i < 2; ++i) {
        const Package& package = packages[i];
        Sprite* picture = Sprite::create(package.picture);
        picture->setPosition(package.picturePosition);
        addChild(picture, package.pictureZ);

        MenuItem* button = asOption(MenuItemImage::create("button_small.png", "button_small1.png"), i + 1,
                                    package.picturePosition - Vec2(0, 170));
        const Size size = button->getContentSize();
        addButtonLabel(button, package.name, 35, Vec2(size.width / 2, size.height + 20), 0);
        addButtonLabel(button, package.price, 38, Vec2(size.width / 2, size.height / 2 + 10), 1);
        // Index i holds the button tagged i+1.
        optionItems[i] = button;
        buttons.pushBack(button);
    }

    // 380 below the first picture's centre, so 210 below the package buttons.
    MenuItem* random = asOption(MenuItemImage::create("button_orange.png", "button_anxia.png"), 3,
                                Vec2(paper.x, packages[0].picturePosition.y - 380));
    const Size size = random->getContentSize();
    addButtonLabel(random, "随机(免费哦)", 40, Vec2(size.width / 2, size.height / 2 + 5), 0);
    buttons.pushBack(random);

    addOptionMenu(buttons, 6);
    addCoinDisplay(this);

    setOptions({{1, 90, 0}, {2, 100, 0}, {3, 0, 8}}, [] { return Result::create(); });
    return true;
}
