#pragma once
// IReview: what the review requester needs of a platform's review sheet.
namespace platform::review {

class IReview {
public:
    virtual ~IReview() = default;
    // A review sheet can be launched now.
    virtual bool IsReady() const = 0;
    virtual void Review() = 0;
};

}  // namespace platform::review
