// The picture and text caches stay within their memory limits, dropping the
// least recently used entries nothing shows, never one a node still draws,
// and a picture or text drawn again after it was dropped looks the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "renderer/FontResolver.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/SDLRenderer.h"
#include "renderer/SoftwareCanvas.h"
#include "renderer/TextCache.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using namespace cocos2d;

namespace {

// 100 x 100 pictures: 40,000 bytes decoded each.
constexpr size_t kPictureBytes = 100 * 100 * 4;

std::string writePicture(const std::string& path, uint8_t blue)
{
    Image image;
    std::vector<uint8_t> pixels(100 * 100 * 4);
    image.initWithRawData(pixels.data(), 100, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            image.setPixel(x, y, Color4B(uint8_t(x * 2), uint8_t(y * 2), blue, x + y < 40 ? 0 : 255));
        }
    }
    EXPECT_TRUE(image.saveToFile(path));
    return path;
}

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontResolver::getInstance()->addAlias("SentyMARUKO-Elementary", "WenQuanYi Micro Hei");
        AutoreleasePool::getInstance()->clear();
        textures()->removeAllTextures();
        TextCache::getInstance()->clear();
        for (const char* name : {"a", "b", "c", "d"}) {
            _paths.push_back(writePicture(_scratch.file(std::string(name) + ".png"), uint8_t(_paths.size() * 60)));
        }
    }
    void TearDown() override
    {
        AutoreleasePool::getInstance()->clear();
        textures()->setMemoryLimit(TextureCache::kDefaultMemoryLimit);
        TextCache::getInstance()->setMemoryLimit(TextCache::kDefaultMemoryLimit);
    }

    static TextureCache* textures() { return TextureCache::getInstance(); }

    bool cached(int picture) const { return textures()->getTextureForKey(_paths[picture]) != nullptr; }

    // Loads pictures as a screen would, then lets the frame end: only
    // sprites that someone kept still hold theirs.
    void load(std::initializer_list<int> pictures)
    {
        for (int picture : pictures) {
            ASSERT_NE(textures()->addImage(_paths[picture]), nullptr);
        }
        AutoreleasePool::getInstance()->clear();
    }

    // The frame `node` draws on its own, as PNG bytes read back.
    std::vector<uint8_t> drawn(Node* node) const
    {
        SoftwareCanvas canvas(200, 200);
        const std::string path = _scratch.file("frame.png");
        EXPECT_TRUE(canvas.renderToPNG(path, [&](Renderer* r) { node->visit(r, DrawContext()); }));
        Image image;
        EXPECT_TRUE(image.initWithImageFile(path));
        return image.getData();
    }

    ScratchFolder _scratch;
    std::vector<std::string> _paths;
};

}  // namespace

TEST_F(CacheTest, PicturesOverTheLimitLeaveLeastRecentlyUsedFirst)
{
    textures()->setMemoryLimit(2 * kPictureBytes);
    load({0, 1});
    load({0});     // a is asked for again: b is now the oldest
    load({2});
    EXPECT_TRUE(cached(0));
    EXPECT_FALSE(cached(1));
    EXPECT_TRUE(cached(2));
    EXPECT_EQ(textures()->getMemoryUsed(), 2 * kPictureBytes);

    textures()->setMemoryLimit(0);
    EXPECT_EQ(textures()->getTextureCount(), 0u);
    EXPECT_EQ(textures()->getMemoryUsed(), 0u);
}

TEST_F(CacheTest, PicturesInUseStayWhateverTheLimit)
{
    textures()->setMemoryLimit(kPictureBytes);
    Sprite* shown = Sprite::create(_paths[0]);
    shown->retain();
    // Handed out within one frame and not kept yet: still valid at its end.
    Texture2D* b = textures()->addImage(_paths[1]);
    Texture2D* c = textures()->addImage(_paths[2]);
    EXPECT_EQ(b->getPixelsWide(), 100);
    EXPECT_EQ(c->getPixelsWide(), 100);
    EXPECT_TRUE(cached(0) && cached(1) && cached(2));

    AutoreleasePool::getInstance()->clear();
    load({3});
    EXPECT_TRUE(cached(0)) << "the sprite's picture was dropped";
    EXPECT_EQ(shown->getTexture(), textures()->getTextureForKey(_paths[0]));
    EXPECT_FALSE(cached(1));
    EXPECT_FALSE(cached(2));
    shown->release();
}

TEST_F(CacheTest, PictureDrawnAgainAfterItWasDroppedLooksTheSame)
{
    Sprite* sprite = Sprite::create(_paths[0]);
    sprite->setPosition(100, 100);
    const std::vector<uint8_t> before = drawn(sprite);
    AutoreleasePool::getInstance()->clear();  // the sprite goes, its picture is unused
    textures()->setMemoryLimit(0);
    ASSERT_FALSE(cached(0));

    Sprite* again = Sprite::create(_paths[0]);
    again->setPosition(100, 100);
    EXPECT_TRUE(cached(0));
    EXPECT_EQ(drawn(again), before);
}

// A picture the cache lets go takes its copy in a renderer with it: at once,
// or, in a renderer that defers its releases (the window's), at its next
// releaseDeferred. A copy never freed would make the window grow all session.
TEST_F(CacheTest, ADroppedPictureFreesItsRendererCopy)
{
    for (const bool defers : {false, true}) {
        SCOPED_TRACE(defers ? "deferred" : "at once");
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        {
            SDLRenderer renderer(SDL_CreateSoftwareRenderer(target), Size(200, 200), false);
            ASSERT_NE(renderer.getSDLRenderer(), nullptr) << SDL_GetError();
            renderer.setDefersReleases(defers);
            Sprite* sprite = Sprite::create(_paths[0]);
            sprite->setPosition(100, 100);
            sprite->visit(&renderer, DrawContext());
            sprite->visit(&renderer, DrawContext());
            EXPECT_EQ(renderer.copyCount(), 1u) << "one copy, however often it is drawn";
            AutoreleasePool::getInstance()->clear();
            textures()->setMemoryLimit(0);
            ASSERT_FALSE(cached(0));
            EXPECT_EQ(renderer.waitingCount(), defers ? 1u : 0u);
            EXPECT_EQ(renderer.copyCount(), defers ? 1u : 0u);
            renderer.releaseDeferred();
            EXPECT_EQ(renderer.waitingCount(), 0u);
            EXPECT_EQ(renderer.copyCount(), 0u);
            EXPECT_EQ(renderer.freedCount(), 1u);
        }
        SDL_FreeSurface(target);
        textures()->setMemoryLimit(TextureCache::kDefaultMemoryLimit);
    }
}

TEST_F(CacheTest, TextLayoutsOverTheLimitLeaveUnlessALabelShowsThem)
{
    TextCache* cache = TextCache::getInstance();
    Label* shown = Label::createWithSystemFont("留下", "SentyMARUKO-Elementary", 48);
    shown->retain();
    Label* label = Label::createWithSystemFont("中文", "SentyMARUKO-Elementary", 48);
    label->setPosition(100, 100);
    label->setColor(Color3B(200, 30, 30));
    const std::vector<uint8_t> before = drawn(label);
    AutoreleasePool::getInstance()->clear();  // "中文"'s label goes
    ASSERT_EQ(cache->size(), 2u);

    cache->setMemoryLimit(0);
    EXPECT_EQ(cache->size(), 1u) << "the shown label's layout must stay";
    Label::createWithSystemFont("别的", "SentyMARUKO-Elementary", 48);
    Label::createWithSystemFont("更多", "SentyMARUKO-Elementary", 48);
    EXPECT_EQ(cache->size(), 3u) << "the newest layouts and the shown one";
    AutoreleasePool::getInstance()->clear();
    Label::createWithSystemFont("最后", "SentyMARUKO-Elementary", 48);
    EXPECT_EQ(cache->size(), 2u);

    Label* again = Label::createWithSystemFont("中文", "SentyMARUKO-Elementary", 48);
    again->setPosition(100, 100);
    again->setColor(Color3B(200, 30, 30));
    EXPECT_EQ(drawn(again), before);
    shown->release();
}
