/*
 * Builds the home-region step: a world map in the middle of the screen with one button per region
 * laid over it, then family background as the next screen.
 */
#include "screens/setCountry.h"

#include "screens/setFamilyBG.h"

USING_NS_CC;

setCountry::~setCountry() = default;

bool setCountry::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const Vec2 paper = addPaper()->getPosition();
    addPrompt("请选择国家地区", Vec2(w / 2, paper.y + 380));

    Sprite* map = Sprite::create("ditu.png");
    map->setScale(1.1f);
    map->setPosition(w / 2, h / 2);
    addChild(map, 3);
    const Vec2 m = map->getPosition();

    // Offsets from the map's centre, as the regions lie on the drawing.
    struct Region {
        const char* picture;
        Vec2 offset;
    };
    const Region regions[] = {
        {"ouzhou", Vec2(-185, 115)},  // Europe
        {"feizhou", Vec2(-170, -35)}, // Africa
        {"oluosi", Vec2(-17, 135)},   // Russia
        {"yazhou", Vec2(7, -1)},      // Asia
        {"meizhou", Vec2(176, 87)},   // the Americas
    };
    Vector<MenuItem*> buttons;
    int tag = 1;
    // Tags run 1 to 5 in array order. Each button uses NAME.png as its normal image and NAME2.png
    // as its selected one, and sits at the map centre plus its offset, which is not scaled with
    // the map. With the centre at (320, 568), the Europe button sits at (135, 683).
    for (const Region& region : regions) {
        const std::string name = region.picture;
        MenuItem* button = MenuItemImage::create(name + ".png", name + "2.png");
        button->setScale(1.3f);
        buttons.pushBack(asOption(button, tag++, m + region.offset));
    }
    addOptionMenu(buttons, 4);
    addCoinDisplay(this);

    setOptions({{1, 30, 0}, {2, 10, 0}, {3, 20, 0}, {4, 0, 7}, {5, 40, 0}}, [] { return setFamilyBG::create(); });
    return true;
}
