#ifndef QV_LANGUAGE_PARSER_SSLEXFILECONSUMER_H
#define QV_LANGUAGE_PARSER_SSLEXFILECONSUMER_H

#include "language/parser/SSLexConsumer.h"

// A consumer over a whole source file, read into memory at construction.
// A file that cannot be opened is error 1, an empty one error 2.
class SSLexFileConsumer : public SSLexConsumer {
public:
  explicit SSLexFileConsumer(const char* path);
  ~SSLexFileConsumer() override;

  // The whole file is in the buffer: nothing more comes.
  uint32_t refill() override { return 0; }

private:
  uint32_t mUnread = 0;
};

#endif
