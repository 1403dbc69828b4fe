#include "TallyglassKit/Platform/Text/URLHost.h"

#include <gtest/gtest.h>

namespace tallyglass {
namespace {

TEST(URLHost, isBetweenUserAndPort) {
    EXPECT_EQ(hostOfURL("smb://somehost/share"), "somehost");
    EXPECT_EQ(hostOfURL("smb://user:pass@host.local:445/share"), "host.local");
    EXPECT_EQ(hostOfURL("afp://ann%40work@host"), "host");
    EXPECT_EQ(hostOfURL("smb://a@b@host?x=//y"), "host");
    EXPECT_EQ(hostOfURL("smb://host:/My Share"), "host");
    EXPECT_EQ(hostOfURL("//host#part"), "host");
}

TEST(URLHost, isShownDecoded) {
    EXPECT_EQ(hostOfURL("smb://My%20NAS._smb._tcp.local./b"), "My NAS._smb._tcp.local.");
    EXPECT_EQ(hostOfURL("smb://b%C3%BCro/b"), "büro");
    EXPECT_EQ(hostOfURL("smb://büro/b"), "büro");
    EXPECT_EQ(hostOfURL("smb://u@[fe80::1%25en0]:445/b"), "fe80::1%en0");
}

TEST(URLHost, isAbsentWithoutAWellFormedOne) {
    for (const char* url : {"",
                            "host",
                            "/share",
                            "smb:share",
                            "smb:///share",
                            "smb://user@/share",
                            "smb://:445/share",
                            "smb://",
                            "1smb://host",
                            "s mb://host",
                            "a/b://host",
                            "smb://ho st/",
                            "smb://host:44x/",
                            "smb://::1/",
                            "smb://[::1/share",
                            "smb://[::1]x/",
                            "smb://[]/",
                            "smb://h%zz/",
                            "smb://h%2",
                            "smb://h%2x",
                            "smb://h%FF/",
                            "smb://a]b/"})
        EXPECT_FALSE(hostOfURL(url)) << url;
}

} // namespace
} // namespace tallyglass
