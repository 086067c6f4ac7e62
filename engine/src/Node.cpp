/*
 * Implements the scene tree: a node retains its children, keeps them sorted by z and passes enter,
 * exit, cleanup and drawing down to them. Timers and actions live in the shared Scheduler and
 * ActionManager; onEnter resumes them and onExit pauses them. Transforms are worked out on demand
 * along the parent_ links. Lookup by tag may build an index, and from then on changes to the
 * children or their tags must be reported to it.
 */
#include "kestrel/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "EngineHooks.h"
#include "kestrel/ActionManager.h"
#include "kestrel/Log.h"
#include "kestrel/Scheduler.h"
#include "kestrel/Touch.h"

namespace kestrel {
namespace {
// Below this many children a plain walk is as quick as any index.
constexpr std::size_t kIndexedChildren = 32;
}  // namespace

// Maps a tag to its first child and to the number of children carrying it. The count tells when an
// entry can go and when a move could change which child is first.
struct Node::TagIndex {
    struct Entry {
        Node* first = nullptr;  // in child order
        unsigned count = 0;
    };
    std::unordered_map<int, Entry> byTag;
};

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    // Destruction ends everything the node has running; stop hooks see the
    // node still whole, so they run before the children go.
    ActionManager::shared().removeAllActionsFromTarget(this);
    Scheduler::shared().unscheduleAllForTarget(this);
    tagIndex_.reset();
    // The list is emptied first, so code reached through a release finds no children here.
    // Clearing parent_ matters for a child that is retained elsewhere, as it would otherwise point
    // at freed memory.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }

// A refused call changes neither node. Otherwise the child is linked, sorted and indexed before
// its enter hooks run, so that they find a consistent tree. If this node is not running, the hooks
// wait until it enters itself.
void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        KLOG("Node: addChild with no child ignored");
        return;
    }
    if (child->parent_) {
        KLOG("Node: addChild of a node that already has a parent ignored");
        return;
    }
    // If the child were found above this node, adding it would close a loop that walks along
    // parent_ could not leave.
    if (child == this || child->isAncestorOf(this)) {
        KLOG("Node: addChild that would make a cycle ignored");
        return;
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    indexAdded(child);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    // After every child of the same or lower z: last among its equals.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->z_; });
    // With z values 0, 0, 1 a new child of z 0 goes in at index 2. Equal z thus keeps the order of
    // adding, and the later child is drawn on top.
    children_.insert(at, child);
    onChildrenOrderChanged();
}

// Exit hooks and cleanup run while the child is still linked; only then is it taken out and the
// parent's reference dropped. Without cleanup, the child's actions and timers are kept, paused by
// onExit, so it can be added again and go on.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Keep it alive through its exit hooks, which may run game code.
    RefPtr<Node> keep(child);
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // An exit hook may have taken the child away already.
    if (child->parent_ != this) return;
    if (cleanup) child->cleanup();
    // cleanup can be overridden and may also take the child away; going on would then release it
    // twice.
    if (child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // The child has left children_ by now, so a search for the next one with its tag cannot find
    // it again.
    indexRemoved(child, child->tag_);
    child->parent_ = nullptr;
    child->release();
    onChildrenOrderChanged();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
    else
        KLOG("Node: removeChildByTag: no child with tag %d", tag);
}

// Walks a retained copy, since each removal changes children_. A child that a hook has already
// removed fails the parent check in removeChild.
void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) removeChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Gives the first match in child order, or null. The index is built at the first lookup with 32 or
// more children and is then kept even if the number falls; until then the children are searched
// directly.
Node* Node::getChildByTag(int tag) const {
    if (!tagIndex_ && children_.size() >= kIndexedChildren) {
        tagIndex_ = std::make_unique<TagIndex>();
        for (Node* child : children_) {
            if (child->tag_ == kNoTag) continue;
            TagIndex::Entry& entry = tagIndex_->byTag[child->tag_];
            if (!entry.first) entry.first = child;
            ++entry.count;
        }
    }
    // Untagged children are many and rarely looked for: they are left out.
    if (!tagIndex_ || tag == kNoTag) return firstChildTagged(tag);
    auto found = tagIndex_->byTag.find(tag);
    return found == tagIndex_->byTag.end() ? nullptr : found->second.first;
}

Node* Node::firstChildTagged(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// The index follows the children: after one is added (or given a tag), ...
void Node::indexAdded(Node* child) {
    if (!tagIndex_ || child->tag_ == kNoTag) return;
    TagIndex::Entry& entry = tagIndex_->byTag[child->tag_];
    // A lone child is first without a search. Where the tag is shared, the new child may stand
    // before the others because of a lower z.
    entry.first = ++entry.count == 1 ? child : firstChildTagged(child->tag_);
}

// ... after one is taken away (or loses its tag) ...
void Node::indexRemoved(Node* child, int tag) {
    if (!tagIndex_ || tag == kNoTag) return;
    auto found = tagIndex_->byTag.find(tag);
    if (found == tagIndex_->byTag.end()) return;
    // The entry goes with its last child. If the first one left, the search finds its successor,
    // provided the caller has already changed the list or the tag.
    if (--found->second.count == 0)
        tagIndex_->byTag.erase(found);
    else if (found->second.first == child)
        found->second.first = firstChildTagged(tag);
}

// ... and after one changes its place among others of its tag.
void Node::indexMoved(Node* child) {
    if (!tagIndex_ || child->tag_ == kNoTag) return;
    auto found = tagIndex_->byTag.find(child->tag_);
    if (found != tagIndex_->byTag.end() && found->second.count > 1)
        found->second.first = firstChildTagged(child->tag_);
}

void Node::setTag(int tag) {
    if (tag == tag_) return;
    const int old = tag_;
    // The tag must change before the index is told. If two children carry tag 5 and the first
    // changes to 7, indexRemoved searches for 5 and has to find the second; with the old tag still
    // in place it would find this node again.
    tag_ = tag;
    if (parent_) {
        parent_->indexRemoved(this, old);
        parent_->indexAdded(this);
    }
}

// Even with z unchanged, the child moves behind its equals and becomes the last of them.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    children_.erase(it);
    insertChild(child, z);
    indexMoved(child);
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// --- properties ---

void Node::setPosition(const Point& position) { position_ = position; }

void Node::setAnchorPoint(const Point& anchor) { anchor_ = anchor; }

Point Node::getAnchorPointInPoints() const {
    return Point(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setVisible(bool visible) { visible_ = visible; }

bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

void Node::setColor(const Color3& color) { color_ = color; }

// --- geometry ---

AffineTransform Node::nodeToParentTransform() const {
    // Scales first, then rotates, then translates. Without rotation the scales are stored as they
    // are, so no rounding from sines and cosines gets in.
    AffineTransform t;
    if (rotation_ != 0) {
        const AffineTransform r = AffineTransform::rotationClockwise(rotation_);
        t.a = r.a * scaleX_;
        t.b = r.b * scaleX_;
        t.c = r.c * scaleY_;
        t.d = r.d * scaleY_;
    } else {
        t.a = scaleX_;
        t.d = scaleY_;
    }
    const Point ap = ignoresAnchor_ ? Point() : getAnchorPointInPoints();
    // Where the anchor lands relative to the origin after scale and rotation.
    const float mx = t.a * ap.x + t.c * ap.y;
    const float my = t.b * ap.x + t.d * ap.y;
    // Take position (100, 50), an anchor at (10, 10) in points and scale 2, so mx and my are 20.
    // As a corner this gives the translation (90, 40), and the anchor stays at (110, 60) as if
    // unscaled. Otherwise it is (80, 30), and the anchor lands on the position itself.
    if (positionIsCorner_) {
        // The position is the unscaled lower-left corner; the anchor is only a
        // pivot. Written so that an untransformed node is placed exactly.
        t.tx = position_.x + (ap.x - mx);
        t.ty = position_.y + (ap.y - my);
    } else {
        t.tx = position_.x - mx;
        t.ty = position_.y - my;
    }
    return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Parents go on the left, so the node's own transform is applied first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    // Undo one level at a time from the root down, so that pure translations
    // give back exactly the differences a player would compute.
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    Point p = worldPoint;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const AffineTransform t = (*it)->nodeToParentTransform();
        // A level with zero scale cannot be undone. NaN fails ordered comparisons, so a range test
        // on the result does not report a hit.
        if (!t.invertible()) return Point(NAN, NAN);
        if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1)
            p = Point(p.x - t.tx, p.y - t.ty);
        else
            p = t.inverse().apply(p);
    }
    return p;
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    Point p = nodePoint;
    for (const Node* n = this; n; n = n->parent_) p = n->nodeToParentTransform().apply(p);
    return p;
}

Point Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- timers ---

void Node::scheduleUpdate() { Scheduler::shared().scheduleUpdate(this, !running_); }

void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(TimerSelector selector, float interval, unsigned repeat, float delay) {
    Scheduler::shared().schedule(this, selector, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(TimerSelector selector, float delay) {
    Scheduler::shared().schedule(this, selector, 0, 0, delay, !running_);
}

void Node::unschedule(TimerSelector selector) { Scheduler::shared().unschedule(this, selector); }

void Node::unscheduleAllSelectors() { Scheduler::shared().unscheduleAllForTarget(this); }

bool Node::isScheduled(TimerSelector selector) const {
    return Scheduler::shared().isScheduled(this, selector);
}

bool Node::isUpdateScheduled() const { return Scheduler::shared().isUpdateScheduled(this); }

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        KLOG("Node: runAction with no action ignored");
        return nullptr;
    }
    ActionManager::shared().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { ActionManager::shared().removeAllActionsFromTarget(this); }

unsigned Node::numberOfRunningActions() const {
    return ActionManager::shared().numberOfRunningActionsInTarget(this);
}

// --- life on the stage ---

void Node::onEnter() {
    // Set first, so that a child added by an enter hook is entered by addChild. A child that was
    // taken out and added again meanwhile is already running when its turn comes and is not
    // entered twice.
    running_ = true;
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
    // A copy: enter hooks may add or remove children.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // The reverse of onEnter: children leave first, then this node's timers and actions pause.
    // Children that are no longer running are passed over.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
    running_ = false;
}

// Ends actions and timers for the whole subtree, where onExit only pauses them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) child->cleanup();
}

// --- drawing ---

void Node::visit(Canvas& canvas, const AffineTransform& parentToCanvas) {
    // Children are drawn only from here, so hiding a node hides its subtree. The clipping calls
    // below enclose the children behind the node as well as its own drawing.
    if (!visible_) return;
    const AffineTransform toCanvas = parentToCanvas * nodeToParentTransform();
    beginClipping(canvas, toCanvas);
    std::size_t i = 0;
    // Children of negative z lie behind the node itself.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(canvas, toCanvas);
    draw(canvas, toCanvas);
    for (; i < children_.size(); ++i) children_[i]->visit(canvas, toCanvas);
    endClipping(canvas);
}

void Node::draw(Canvas&, const AffineTransform&) {}

// Names the dynamic type without the namespace, so a kestrel::Node gives "Node". If demangling
// fails, the raw name is used. The demangler's buffer comes from malloc, hence free, which also
// accepts null.
std::string Node::describe() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    const std::string prefix = "kestrel::";
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

// Sets the back link alone: no retain, no entry in the parent's list and no hooks.
void EngineHooks::setParentOnly(Node& child, Node* parent) { child.parent_ = parent; }

}  // namespace kestrel
