/*
 * Two benchmarks time the software renderer and label creation for a level-like quiz screen. Both
 * share the helpers here: makeTexture supplies gradient textures, characters splits the UTF-8
 * title into single characters, and buildTitle chains one label per character into wrapped lines.
 * Every benchmark calls setUpFonts first, so the level's font name resolves to an installed font.
 * Each one builds or warms its scene before timing, and clears the autorelease pool so only
 * retained nodes survive.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "renderer/FontResolver.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/SoftwareCanvas.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

const char* kTitle =
    "小明的爸爸有三个儿子大儿子叫大毛二儿子叫二毛三儿子叫什么呢请你仔细想一想答案就在题目里面不要被骗了哦加油吧少年你可以的";

// Red rises with x and green with y, so on a 640-wide texture x = 320 gives red 127. The texture
// is autoreleased, so a sprite must hold it before the pool is cleared.
Texture2D* makeTexture(int width, int height, uint8_t alpha)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = 160;
            p[3] = alpha;
        }
    }
    Image image;
    image.initWithRawData(pixels.data(), width, height);
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    texture->autorelease();
    return texture;
}

// Reads each character's byte length from its lead byte and stops after `count` characters or at
// the end of the text. A CJK lead byte such as 0xE5 masks to 0xE0, so three bytes are taken.
std::vector<std::string> characters(const std::string& text, size_t count)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size() && out.size() < count;) {
        size_t len = (text[i] & 0x80) == 0 ? 1 : (text[i] & 0xE0) == 0xC0 ? 2 : (text[i] & 0xF0) == 0xE0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// A title laid out one label per character, each attached to the previous
// one, eight to a line, as the levels build theirs.
Label* buildTitle(const std::vector<std::string>& chars)
{
    // `chars` must not be empty, because the first character is read unchecked.
    Label* first = Label::createWithSystemFont(chars[0], "SentyMARUKO-Elementary", 48);
    Label* previous = first;
    Label* lineHead = first;
    float running = first->getContentSize().width;
    for (size_t i = 1; i < chars.size(); ++i) {
        Label* label = Label::createWithSystemFont(chars[i], "SentyMARUKO-Elementary", 48);
        running += label->getContentSize().width;
        // Once the summed widths reach 400, the count restarts from the first label's width. The
        // new label becomes a child of the previous line head, offset down by half that head's
        // height plus 20, and starts the next line.
        if (running >= 400) {
            running = first->getContentSize().width;
            label->setPosition(0, -0.5f * lineHead->getContentSize().height + 20);
            lineHead->addChild(label);
            lineHead = label;
        } else {
            // Otherwise the label sits right after the previous one, at half its height, as that
            // label's child.
            label->setPosition(previous->getContentSize().width,
                               previous->getContentSize().height * 0.5f);
            previous->addChild(label);
        }
        previous = label;
    }
    return first;
}

void setUpFonts()
{
    FontResolver::getInstance()->addAlias("SentyMARUKO-Elementary", "WenQuanYi Micro Hei");
}

}  // namespace

// Two full-screen backgrounds (one opaque, one blended), a 60-character
// title and ten sprites, drawn by the software renderer at 640 x 1136.
static void BM_SoftwareRenderLevelScene(benchmark::State& state)
{
    setUpFonts();
    Node* root = Node::create();
    // The retain keeps the tree alive through the pool clear below until the final release.
    root->retain();
    root->setContentSize(Size(640, 1136));
    Sprite* background = Sprite::createWithTexture(makeTexture(640, 1136, 255));
    background->setPosition(320, 568);
    root->addChild(background);
    Sprite* overlay = Sprite::createWithTexture(makeTexture(640, 1136, 200));
    overlay->setPosition(320, 568);
    root->addChild(overlay);
    Label* title = buildTitle(characters(kTitle, 60));
    title->setColor(Color3B::BLACK);
    title->setPosition(130, 900);
    root->addChild(title);
    Texture2D* picture = makeTexture(120, 120, 220);
    for (int i = 0; i < 10; ++i) {
        Sprite* sprite = Sprite::createWithTexture(picture);
        sprite->setPosition(80.0f + 120.0f * float(i % 5), 250.0f + 200.0f * float(i / 5));
        sprite->setScale(i == 3 ? 1.2f : 1.0f);
        sprite->setRotation(i == 7 ? 25.0f : 0.0f);
        root->addChild(sprite);
    }
    AutoreleasePool::getInstance()->clear();

    SoftwareCanvas canvas(640, 1136);
    auto draw = [&](Renderer* r) { root->visit(r, DrawContext()); };
    canvas.render(draw);  // first draw makes the text and texture copies
    for (auto _ : state) {
        canvas.render(draw);
    }
    root->release();
}
BENCHMARK(BM_SoftwareRenderLevelScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Making the 60 labels of a wrapped title once its characters have been seen.
static void BM_CreateWrappedTitle(benchmark::State& state)
{
    setUpFonts();
    const std::vector<std::string> chars = characters(kTitle, 60);
    // This untimed first build means the timed loop makes labels only for characters that have
    // already been seen.
    buildTitle(chars);
    AutoreleasePool::getInstance()->clear();
    for (auto _ : state) {
        Label* title = buildTitle(chars);
        benchmark::DoNotOptimize(title);
        // Freeing the labels by clearing the pool stays outside the measured time.
        state.PauseTiming();
        AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateWrappedTitle)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
