#ifndef QV_LANGUAGE_PARSER_ICEYACCSTACKELEMENT_H
#define QV_LANGUAGE_PARSER_ICEYACCSTACKELEMENT_H

#include "language/parser/SSYaccStackElement.h"

class Symbol;
class TreeNode;
class TypeInfo;

// The parser stack element of the ICE grammar: besides the lexeme, the type,
// symbol and syntax-tree node built for its phrase. The element belongs to
// the parser's reference counts; what it points at belongs to the
// compilation's arena and is never deleted through it.
class ICEYaccStackElement : public SSYaccStackElement {
public:
  ICEYaccStackElement() = default;
  ~ICEYaccStackElement() override;

  TypeInfo* getType() const { return mType; }
  void setType(TypeInfo* type) { mType = type; }
  Symbol* getSymbol() const { return mSymbol; }
  void setSymbol(Symbol* symbol) { mSymbol = symbol; }
  TreeNode* getNode() const { return mNode; }
  void setNode(TreeNode* node) { mNode = node; }

private:
  TypeInfo* mType = nullptr;
  Symbol* mSymbol = nullptr;
  TreeNode* mNode = nullptr;
};

#endif
