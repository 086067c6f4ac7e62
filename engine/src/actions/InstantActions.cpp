/*
 * Actions that do all their work in a single update call, whatever progress value it is given:
 * place a node, show or hide it, or call back into game code. The node actions and CallFuncN do
 * nothing without a target node, while CallFunc makes its call without looking at the node. No
 * progress is kept, so clone builds a fresh action from the same settings, and reverse gives
 * either such a copy or the opposite action.
 */
#include "kestrel/InstantActions.h"

#include <utility>

#include "kestrel/Log.h"
#include "kestrel/Node.h"

namespace kestrel {

Place* Place::create(const Point& position) {
    return createAutoreleased<Place>([&](Place& action) {
        action.position_ = position;
        return true;
    });
}

void Place::update(float t) {
    if (target_) target_->setPosition(position_);
}

Place* Place::clone() const { return create(position_); }

// The node's former position is not recorded, so the reverse puts it at the same point again and
// does not move it back.
Place* Place::reverse() const { return create(position_); }

std::string Place::describe() const { return "Place"; }

Show* Show::create() {
    return createAutoreleased<Show>([](Show&) { return true; });
}

void Show::update(float t) {
    if (target_) target_->setVisible(true);
}

Show* Show::clone() const { return create(); }

// Hide is the opposite action, so the return type is the shared base and not Show. The result
// hides the node even if it was already visible before the Show ran.
ActionInstant* Show::reverse() const { return Hide::create(); }

std::string Show::describe() const { return "Show"; }

Hide* Hide::create() {
    return createAutoreleased<Hide>([](Hide&) { return true; });
}

void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

std::string Hide::describe() const { return "Hide"; }

// Gives null unless both parts are present. This is what lets update call through callee_ and
// selector_ unchecked when function_ is empty.
CallFunc* CallFunc::create(Ref* target, CallSelector selector) {
    if (!target || !selector) {
        KLOG("A call-back action needs a target and a function");
        return nullptr;
    }
    return createAutoreleased<CallFunc>([&](CallFunc& action) {
        action.callee_ = target;
        action.selector_ = selector;
        return true;
    });
}

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) {
        KLOG("A call-back action needs a function");
        return nullptr;
    }
    return createAutoreleased<CallFunc>([&](CallFunc& action) {
        action.function_ = std::move(function);
        return true;
    });
}

void CallFunc::update(float t) {
    if (function_) {
        // A copy: the call may destroy this action.
        std::function<void()> call = function_;
        call();
        return;
    }
    // Keeps the callee alive until its member function returns, even if the call drops the last
    // other reference to it.
    RefPtr<Ref> hold(callee_);
    (callee_->*selector_)();
}

CallFunc* CallFunc::clone() const {
    // A non-empty function_ tells which of the two create functions made this action, and the copy
    // is made the same way.
    return function_ ? create(function_) : create(callee_, selector_);
}

// A call has no opposite, so played backwards it is simply made again.
CallFunc* CallFunc::reverse() const { return clone(); }

std::string CallFunc::describe() const { return "CallFunc"; }

CallFuncN* CallFuncN::create(Ref* target, CallNodeSelector selector) {
    if (!target || !selector) {
        KLOG("A call-back action needs a target and a function");
        return nullptr;
    }
    return createAutoreleased<CallFuncN>([&](CallFuncN& action) {
        action.callee_ = target;
        action.selector_ = selector;
        return true;
    });
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    if (!function) {
        KLOG("A call-back action needs a function");
        return nullptr;
    }
    return createAutoreleased<CallFuncN>([&](CallFuncN& action) {
        action.function_ = std::move(function);
        return true;
    });
}

void CallFuncN::update(float t) {
    // The node is needed as the argument, so without one neither form of the call is made.
    Node* node = target_;
    if (!node) return;
    if (function_) {
        std::function<void(Node*)> call = function_;
        call(node);
        return;
    }
    RefPtr<Ref> hold(callee_);
    (callee_->*selector_)(node);
}

CallFuncN* CallFuncN::clone() const {
    return function_ ? create(function_) : create(callee_, selector_);
}

CallFuncN* CallFuncN::reverse() const { return clone(); }

std::string CallFuncN::describe() const { return "CallFuncN"; }

}  // namespace kestrel
