#pragma once

#include "kestrel/MenuItem.h"

namespace kestrel {

// A menu item shown by pictures (any nodes): the normal one, and while
// selected the selected one when it has one (else the normal stays), and
// while disabled the disabled one when it has one.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, MenuSelector selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  MenuSelector selector);
    virtual bool initWithNodes(Node* normal, Node* selected, Node* disabled, Ref* target,
                               MenuSelector selector);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    // Replacing a picture keeps the item's tag, scale and position; the
    // content size follows the normal picture.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // Colour and opacity go to the pictures, which are what is seen.
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3& color) override;

  protected:
    MenuItemSprite() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    // False when the picture is refused; the slot then stays as it was.
    bool replace(Node*& slot, Node* image, int z);
    void showImages();

    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace kestrel
