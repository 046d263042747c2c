/*
 * Owns the run's bridge in a single static slot, which Instance fills with the desktop bridge when
 * empty; Install destroys the previous bridge, so references to it must not be kept.
 */
#include "game/ads/IGameAdClient.h"

#include <utility>

#include "game/ads/GameDesktopAdClient.h"

namespace parapet {

namespace {
std::unique_ptr<IGameAdClient>& Installed() {
    static std::unique_ptr<IGameAdClient> client;
    return client;
}
}  // namespace

IGameAdClient& IGameAdClient::Instance() {
    std::unique_ptr<IGameAdClient>& client = Installed();
    if (!client) client = std::make_unique<GameDesktopAdClient>();
    return *client;
}

void IGameAdClient::Install(std::unique_ptr<IGameAdClient> client) {
    Installed() = std::move(client);
}

bool IGameAdClient::IsCurrent(const IGameAdClient* client) {
    return client && Installed().get() == client;
}

}  // namespace parapet
