#pragma once

#include <string>

#include "kestrel/MenuItemSprite.h"

namespace kestrel {

// A menu item made from picture files; the same file may be given for both.
// An empty name means no such picture.
class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Ref* target, MenuSelector selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target,
                                 MenuSelector selector);
    virtual bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, Ref* target, MenuSelector selector);

    void setNormalImageFile(const std::string& fileName);
    void setSelectedImageFile(const std::string& fileName);

  protected:
    MenuItemImage() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace kestrel
