#pragma once
// The signed JSON web client. Initialize takes the game id from the publisher settings and marks the
// client ready; requests wait for that. The requests themselves grow here with the services.

#include "engine/core/Component.h"

#include <string>

namespace StudioZorvik::WebConnection {

class ZorvikWebConnection : public engine::Component {
public:
    static inline ZorvikWebConnection* Instance = nullptr;

    ~ZorvikWebConnection() override;
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    const std::string& GameId() const { return gameId_; }

private:
    bool initialized_ = false;
    std::string gameId_;
};

} // namespace StudioZorvik::WebConnection
