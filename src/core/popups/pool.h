#pragma once
// Pool: a popup that the spawner keeps after its first use and shows again
// instead of creating a new one. StartPool runs every time the kept popup is
// shown again; ClosePool when it is put away (deactivated, not destroyed).
namespace core::popups {

class Pool {
public:
    virtual ~Pool() = default;
    virtual void StartPool() = 0;
    virtual void ClosePool() = 0;
};

}  // namespace core::popups
