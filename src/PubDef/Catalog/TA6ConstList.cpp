/*
 * Holds the names of the security functions in three groups. Entries stay in the order of adding
 * and are found by a scan over their Fn keys.
 */
#include "PubDef/Catalog/TA6ConstList.h"

#include "PubDef/Common/Errors.h"

std::unique_ptr<TA6ConstList> A6ConstList = std::make_unique<TA6ConstList>();

void TA6ConstList::AddItem(int Group, int Fn, const std::string& Name) { AddEntry(Fn, TA6ExpObj{Fn, Group, Name}); }

std::string TA6ConstList::GetName(int Fn) const {
    const int i = IndexOfFn(Fn);
    TB_ASSERT(i >= 0, "Assertion failure");
    return Objects(i).Name;
}

TA6ConstList::TA6ConstList() {
    // Numbering starts at F5 and runs without gaps to F21, so index 0 is F5 and index 16 is F21.
    // An Fn must go through IndexOfFn before it is used with Objects.
    AddItem(1, 5, "读取终端随机数");
    AddItem(1, 6, "公钥验证");
    AddItem(1, 7, "密钥更新请求");
    AddItem(1, 8, "密钥更新");
    AddItem(2, 9, "终端非对称密钥注册");
    AddItem(2, 10, "终端非对称密钥更新");
    AddItem(2, 11, "获取终端信息");
    AddItem(2, 12, "会话初始化/恢复");
    AddItem(2, 13, "会话协商");
    AddItem(2, 14, "对称密钥更新");
    AddItem(2, 15, "终端证书更新");
    AddItem(2, 16, "CA证书更新");
    AddItem(2, 17, "内部认证");
    AddItem(2, 18, "外部认证");
    AddItem(3, 19, "状态切换");
    AddItem(3, 20, "置离线计数器");
    AddItem(3, 21, "转加密授权");
}
