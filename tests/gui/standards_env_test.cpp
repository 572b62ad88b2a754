// The window's tests start with the shipped wage standard, like the core tests.
#include "../standards_env_test.cpp"
