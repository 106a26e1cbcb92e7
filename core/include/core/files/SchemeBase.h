// The rules that all schemes begin with: how a URL is taken apart, normalised and compared. A scheme
// derives from `SchemeBase` and from `ISchemeImpl`, and overrides what is different.
//
//   scheme://user:password@host:port/path/name.extension;params#fragment
//   scheme:////server/share/path            a volume of the network
//   c:/path                                 a volume and no scheme
//
// Reserved units end a part; in a name they are written escaped. All functions may be called from
// any thread.
#pragma once

#include <core/files/IScheme.h>
#include <core/files/URLParse.h>

namespace core {

class ORBCORE_API SchemeBase {
public:
    // The scheme's name at the start of a text: letters, digits, "+", "-" and "." behind white
    // space, before a ":". Empty without one, and where it has one character, as in "c:/x". Lent
    // from the text.
    static std::u16string_view extractSchemeName(std::u16string_view text) noexcept;

    // Of a scheme whose kind is not 1, "#" always begins a fragment.
    int kind() const noexcept { return kind_; }

    // What the operations of `IScheme` with the same names do by default.
    std::u16string_view IScheme_schemeName() const noexcept { return name_; }
    URL IScheme_parseURL(const stdx::ustring& text, bool withFragment) const;
    stdx::ustring IScheme_createURLString(std::u16string_view text) const;
    // The scheme in small letters; in volume and path "/" for "\"; no segments ".", ".." and none
    // that are empty; no final "/". A URL without a scheme comes back as it is, a broken one with
    // its scheme in small letters.
    URL IScheme_normalizeURL(const URL& url) const;
    // Whether the normalised texts are the same; when one of the two is not absolute, the texts.
    bool IScheme_equal(const URL& a, const URL& b, bool baseOnly) const;
    stdx::ustring IScheme_escape(const stdx::ustring& text, bool withFragment) const;
    void IScheme_reservedSymbols(std::vector<char16_t>& symbols, bool withFragment) const;
    // These three throw: `core::UnsupportedOperationException`, and `core::FileException` for an
    // unexpected call.
    [[noreturn]] InterfacePtr<IFile> IScheme_openURL(const URL& url, int mode) const;
    [[noreturn]] void IScheme_createDirectory(const URL& url) const;
    [[noreturn]] void IScheme_remove(const URL& url, const char16_t* mask) const;

    // IScheme_equal() for schemes with a port that need not be named.
    bool equalWithDefaultPort(const URL& a, const URL& b, unsigned port, bool baseOnly) const;
    // The URL with the port, if it has a host and no port.
    static URL addDefaultPort(const URL& url, unsigned port);

protected:
    explicit SchemeBase(std::u16string_view name, int kind = 1) : name_(name), kind_(kind) {}
    ~SchemeBase() = default;
    SchemeBase(const SchemeBase&) = delete;
    SchemeBase& operator=(const SchemeBase&) = delete;

    // The units that separate segments of a path: "/\".
    virtual void pathSeparator(stdx::ustring& separators) const;
    // "/\;?*:@&=[]" and, where it begins a fragment, "#". Lives for ever.
    virtual std::u16string_view reservedSymbols(bool withFragment) const;

    // The steps of IScheme_parseURL(). The first answers whether the text is one of this scheme.
    virtual bool parseScheme(URLParse& parse) const;    // marks 0 and 1
    virtual void parseAuthority(URLParse& parse) const; // marks 3 to 11
    virtual void parsePath(URLParse& parse) const;      // marks 13 to 16
    virtual void parseParams(URLParse& parse) const;    // marks 17 to 19
    virtual void parseFragment(URLParse& parse) const;  // mark 20

    bool begins_fragment(bool withFragment) const noexcept { return withFragment || kind_ != 1; }

private:
    stdx::ustring name_;
    int kind_;
};

// The rules alone, where a scheme needs only the parser.
class SchemeBaseUrlParser final : public SchemeBase {
public:
    explicit SchemeBaseUrlParser(std::u16string_view name, int kind = 1) : SchemeBase(name, kind) {}
};

// The operations of `IScheme` for a class `T` that derives from `SchemeBase`: those that `T` does
// not override go to `SchemeBase`. `I` is `IScheme` or derives from it.
template <class T, class I = IScheme> class ISchemeImpl : public I {
public:
    std::u16string_view IScheme_schemeName() override { return base().IScheme_schemeName(); }
    URL IScheme_parseURL(const stdx::ustring& text, bool withFragment) override {
        return base().IScheme_parseURL(text, withFragment);
    }
    stdx::ustring IScheme_createURLString(std::u16string_view text) override {
        return base().IScheme_createURLString(text);
    }
    URL IScheme_normalizeURL(const URL& url) override { return base().IScheme_normalizeURL(url); }
    bool IScheme_equal(const URL& a, const URL& b, bool baseOnly) override {
        return base().IScheme_equal(a, b, baseOnly);
    }
    stdx::ustring IScheme_escape(const stdx::ustring& text, bool withFragment) override {
        return base().IScheme_escape(text, withFragment);
    }
    void IScheme_reservedSymbols(std::vector<char16_t>& symbols, bool withFragment) override {
        base().IScheme_reservedSymbols(symbols, withFragment);
    }
    InterfacePtr<IFile> IScheme_openURL(const URL& url, int mode) override {
        return base().IScheme_openURL(url, mode);
    }
    InterfacePtr<IFileStat> IScheme_findFile(const URL&, const char16_t*) override { return {}; }
    void IScheme_createDirectory(const URL& url) override { base().IScheme_createDirectory(url); }
    void IScheme_remove(const URL& url, const char16_t* mask) override {
        base().IScheme_remove(url, mask);
    }

protected:
    ISchemeImpl() = default;
    ~ISchemeImpl() = default;

private:
    const SchemeBase& base() const noexcept { return static_cast<const T&>(*this); }
};

// The same for a scheme that copies and moves; `T` defines `copy` and `move`.
template <class T, class I = ISchemeEx> class ISchemeExImpl : public ISchemeImpl<T, I> {
protected:
    ISchemeExImpl() = default;
    ~ISchemeExImpl() = default;
};

} // namespace core
