// A scene object's own message bus: it accepts the message types listed in scene data and hands each
// accepted message to its subscribers in registration order.
#pragma once

#include <functional>
#include <vector>

#include "combat/MessageData.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

// One method of one component instance. A subscriber that has gone is skipped, never called.
class MessageDelegate {
public:
    using Fn = void (*)(eng::Component&, MessageType, eng::SceneObject*, const MessageData*);

    template <class T, void (T::*Method)(MessageType, eng::SceneObject*, const MessageData*)>
    static MessageDelegate bind(T& instance) {
        return MessageDelegate(eng::Ref<eng::Component>(&instance), [](eng::Component& c, MessageType t, eng::SceneObject* go,
                                                                       const MessageData* d) { (static_cast<T&>(c).*Method)(t, go, d); });
    }
    // A free callback (tests, tools); it lives as long as the handler.
    explicit MessageDelegate(std::function<void(MessageType, eng::SceneObject*, const MessageData*)> f) : m_free(std::move(f)) {}

    void operator()(MessageType t, eng::SceneObject* go, const MessageData* d) const;

private:
    MessageDelegate(eng::Ref<eng::Component> owner, Fn fn) : m_owner(std::move(owner)), m_fn(fn) {}

    eng::Ref<eng::Component> m_owner;
    Fn m_fn = nullptr;
    std::function<void(MessageType, eng::SceneObject*, const MessageData*)> m_free;
};

class MessageHandler final : public eng::Component {
public:
    std::vector<MessageType> messages;  // the types accepted; order and repeats do not matter

    // Appends; no duplicate check and no way to unregister.
    void RegisterDelegate(MessageDelegate msgDele);
    // Delivers to every subscriber when msgType is accepted; true when it is (also with no subscriber).
    // Subscribers registered during the delivery are called in it too; nested sends run to their end
    // before the next subscriber of the outer one.
    bool GiveMessage(MessageType msgType, eng::SceneObject* go, const MessageData* msgData);

    size_t delegateCount() const { return m_messageDelegates.size(); }

    MessageHandler() = default;
    // A copy (templates) takes the accepted types; its subscribers are its own.
    MessageHandler(const MessageHandler& other) : eng::Component(other), messages(other.messages) {}

    static void reflect(eng::Reflector<MessageHandler>& r);

private:
    std::vector<MessageDelegate> m_messageDelegates;
};

}  // namespace game
