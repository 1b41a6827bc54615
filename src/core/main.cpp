/** @file main.cpp Process entry. */
#include "core/stdafx.h"

int main(int, char **)
{
	return 0;
}
