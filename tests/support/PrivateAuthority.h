#pragma once
// A private certificate authority made by openssl for the run, and a
// certificate it signed for localhost and 127.0.0.1, for a test's TLS server;
// a client trusts it when SSL_CERT_FILE names authority().
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/TestPaths.h"

namespace tktest {

class PrivateAuthority {
public:
    PrivateAuthority() {
        std::ofstream(dir_.path() / "ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
        const std::string cmd = "(cd '" + dir_.path().string() +
                                "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Pool Test Authority'"
                                " -keyout ca.key -out ca.pem"
                                " && openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout key.pem"
                                " -out server.csr"
                                " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
                                " -days 1 -extfile ext.cnf -out cert.pem) >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "openssl could not make the certificates";
    }
    std::string authority() const { return (dir_.path() / "ca.pem").string(); }
    // The server's certificate and its key.
    std::string cert() const { return (dir_.path() / "cert.pem").string(); }
    std::string key() const { return (dir_.path() / "key.pem").string(); }

private:
    ScratchDir dir_{"tk-ca"};
};

}  // namespace tktest
