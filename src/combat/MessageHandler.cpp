// The message bus of one scene object.
#include "combat/MessageHandler.h"

#include <algorithm>

namespace game {

using namespace eng;

ENG_COMPONENT(MessageHandler, eng::Component)

namespace {
constexpr EnumEntry<MessageType> kMessageTypes[] = {
    {MessageType::DAMAGED, "DAMAGED"}, {MessageType::HEALTHCHANGED, "HEALTHCHANGED"}, {MessageType::DIED, "DIED"}};
}

std::span<const EnumEntry<MessageType>> enumEntries(MessageType) { return kMessageTypes; }

void MessageHandler::reflect(Reflector<MessageHandler>& r) { r.field("messages", &MessageHandler::messages); }

void MessageDelegate::operator()(MessageType t, SceneObject* go, const MessageData* d) const {
    if (m_fn) {
        if (Component* c = m_owner.get(); c && !c->isDestroyed()) m_fn(*c, t, go, d);
        return;
    }
    if (m_free) m_free(t, go, d);
}

void MessageHandler::RegisterDelegate(MessageDelegate msgDele) { m_messageDelegates.push_back(std::move(msgDele)); }

bool MessageHandler::GiveMessage(MessageType msgType, SceneObject* go, const MessageData* msgData) {
    if (std::find(messages.begin(), messages.end(), msgType) == messages.end()) return false;
    // The length is read again before each call: a subscriber added meanwhile is called too. The
    // delegate is copied first, since a registration may move the list.
    for (size_t i = 0; i < m_messageDelegates.size(); ++i) {
        MessageDelegate d = m_messageDelegates[i];
        d(msgType, go, msgData);
    }
    return true;
}

}  // namespace game
