#pragma once

#include <functional>
#include <memory>
#include <string>

// The in-app store product sheet: loads a product page, is presented over the
// game and tells its owner when the player closes it.
class StoreSheet : public std::enable_shared_from_this<StoreSheet> {
public:
    static std::shared_ptr<StoreSheet> create();

    // done gets an empty text on success, else the error; always later.
    void loadProduct(const std::string& itemId, std::function<void(const std::string& error)> done);
    void present(std::function<void()> didFinish);
    void dismiss();
    bool isPresented() const { return m_overlay != 0; }
    const std::string& itemId() const { return m_itemId; }

    // Stand-in controls.
    static void failNextLoad();
    static bool closePresented();  // as if the player pressed "完成"
    static void reset();

private:
    StoreSheet() = default;
    std::string m_itemId;
    std::function<void()> m_didFinish;
    int m_overlay = 0;
};
