#pragma once
// Small components shared by the engine tests.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// Appends "<label>.<Callback>" to a shared journal for every lifecycle call it receives.
class Recorder : public Component {
public:
    // Without frame calls it notes only activation, start and destruction.
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "",
                      bool frameCalls = true)
        : journal_(journal), label_(std::move(label)), frameCalls_(frameCalls) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        if (frameCalls_) Note("Start");
    }
    void FixedUpdate() override {
        if (frameCalls_) Note("FixedUpdate");
    }
    void Update() override {
        if (frameCalls_) Note("Update");
    }
    void LateUpdate() override {
        if (frameCalls_) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int count(const std::string& callback) const {
        int n = 0;
        for (const auto& e : *journal_)
            n += e == label_ + "." + callback ? 1 : 0;
        return n;
    }

private:
    void Note(const char* what) {
        if (journal_ != nullptr) journal_->push_back(label_ + "." + what);
    }
    std::vector<std::string>* journal_;
    std::string label_;
    bool frameCalls_;
};

// Counts its Updates; nothing else.
class Counter : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};
