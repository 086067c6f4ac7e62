#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "kestrel/Color.h"
#include "kestrel/Geometry.h"
#include "kestrel/Ref.h"
#include "kestrel/Selectors.h"

namespace kestrel {

class Action;
class Canvas;
struct EngineHooks;
struct Touch;

// A node of the scene graph. Children are retained by their parent; z order
// and tags as the game uses them; timers and actions wait until the node is
// on the stage (running) and pause when it leaves it.
class Node : public Ref {
  public:
    static constexpr int kNoTag = -1;
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // With clean-up the child's actions stop (stop hooks run) and its timers go.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child in child order with the tag, or nothing.
    Node* getChildByTag(int tag) const;
    // Children in drawing order: by z, then by order of adding or re-ordering.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Puts the child last among the children of its new z.
    virtual void reorderChild(Node* child, int z);
    bool isAncestorOf(const Node* node) const;
    int getZOrder() const { return z_; }
    int getTag() const { return tag_; }
    void setTag(int tag);

    // --- properties ---
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The uniform-scale getter reports the horizontal scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor up to the root.
    bool isVisibleWithAncestors() const;
    // Opacity (0..255) and colour belong to the node alone; they do not pass
    // to its children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3& color);
    const Color3& getColor() const { return color_; }

    // --- geometry ---
    // The axis-aligned box, in the parent's space, of (0, 0, width, height)
    // after the node's own transform.
    virtual Rect boundingBox() const;
    virtual AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    // World: up to and including the root (the running scene's own transform).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // A touch's location (design units, origin bottom left) in this node's space.
    Point convertTouchToNodeSpace(const Touch& touch) const;

    // --- timers (identified by target and callback) ---
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(TimerSelector selector, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(TimerSelector selector, float delay);
    void unschedule(TimerSelector selector);
    // Every timer of the node, the per-frame update included.
    void unscheduleAllSelectors();
    bool isScheduled(TimerSelector selector) const;
    bool isUpdateScheduled() const;

    // --- actions ---
    // The action's start hook runs now; its first step comes at the next tick
    // that runs the node.
    Action* runAction(Action* action);
    // Runs the stop hook of every running action.
    void stopAllActions();
    unsigned numberOfRunningActions() const;

    // --- life on the stage ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    bool isRunning() const { return running_; }
    // Stops actions and timers, recursively.
    virtual void cleanup();

    // --- drawing ---
    // nodeToCanvas maps this node's space to canvas pixels (origin bottom left).
    virtual void visit(Canvas& canvas, const AffineTransform& parentToCanvas);
    virtual void draw(Canvas& canvas, const AffineTransform& nodeToCanvas);
    // Called around the drawing of the node and its children; a clipping node
    // pushes its clip in the first and pops it in the second.
    virtual void beginClipping(Canvas& canvas, const AffineTransform& nodeToCanvas) {}
    virtual void endClipping(Canvas& canvas) {}

    // A short name for dumps and the runner (the class's own name by default).
    virtual std::string describe() const;

  protected:
    Node();
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    // Layers and scenes are placed by their lower-left corner; the anchor is
    // only the pivot of scale and rotation.
    void setPositionIsCorner(bool corner) { positionIsCorner_ = corner; }
    bool positionIsCorner() const { return positionIsCorner_; }
    // The node's origin sits at its position and the anchor is no pivot.
    void setIgnoresAnchor(bool ignores) { ignoresAnchor_ = ignores; }
    virtual void onChildrenOrderChanged() {}

  private:
    friend struct EngineHooks;
    struct TagIndex;
    void insertChild(Node* child, int z);
    Node* firstChildTagged(int tag) const;
    void indexAdded(Node* child);
    void indexRemoved(Node* child, int tag);
    void indexMoved(Node* child);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int z_ = 0;
    int tag_ = kNoTag;
    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool running_ = false;
    bool positionIsCorner_ = false;
    bool ignoresAnchor_ = false;
    // Children by tag, for parents with many children: made at the first
    // lookup among them and kept up to date from then on, so that looking up
    // every tag ever issued stays linear.
    mutable std::unique_ptr<TagIndex> tagIndex_;
};

}  // namespace kestrel
