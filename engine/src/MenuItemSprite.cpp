/*
 * Shows one of up to three child nodes, for the normal, selected and disabled states, and hides
 * the others. A change of picture, selection or enabled state ends in showImages, which picks the
 * visible one afresh. The pictures are ordinary children kept alive by the tree, so the member
 * pointers must change together with the child list, which replace sees to.
 */
#include "kestrel/MenuItemSprite.h"

#include "kestrel/Log.h"

namespace kestrel {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target,
                                       MenuSelector selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       MenuSelector selector) {
    return createAutoreleased<MenuItemSprite>(&MenuItemSprite::initWithNodes, normal, selected,
                                              disabled, target, selector);
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Ref* target,
                                   MenuSelector selector) {
    if (!normal) {
        KLOG("MenuItemSprite: no normal picture");
        return false;
    }
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Returns false only when image is refused, and the slot then keeps its old picture; null empties
// the slot. The test for the same image has to come before the parent check, since the current
// picture already has this item as its parent.
bool MenuItemSprite::replace(Node*& slot, Node* image, int z) {
    if (image == slot) return true;
    if (image && image->getParent()) {
        // The same node cannot be shown twice (one file used twice gives two sprites).
        KLOG("MenuItemSprite: a picture that already has a parent is not used");
        return false;
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, z);
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(0, 0);
    }
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        KLOG("MenuItemSprite: the normal picture cannot be removed");
        return;
    }
    // A refused picture must not change the content size, from which rect() is made.
    if (!replace(normal_, image, 0)) return;
    setContentSize(image->getContentSize());
    showImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(selected_, image, 0);
    showImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(disabled_, image, 0);
    showImages();
}

void MenuItemSprite::showImages() {
    // Disabled wins over selected: an item that is both shows the disabled picture, or the normal
    // one if it has no disabled picture.
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3& color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setColor(color);
}

}  // namespace kestrel
