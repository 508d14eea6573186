#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

// Named notifications delivered synchronously to observers, in the order
// they were added. A post goes to the observers present when it starts; one
// removed during the post is skipped from then on. Targets are not retained.
class __NotificationCenter : public Ref {
public:
    static __NotificationCenter* getInstance();
    static void destroyInstance();

    // A second add of the same target and name is ignored. A null `sender`
    // filter matches every post.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* sender);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many observers of the target went.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* sender);
    size_t getObserverCount() const { return _observers.size(); }

private:
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

}  // namespace cocos2d
